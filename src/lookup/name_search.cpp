/*
 * Runs the dialogue for finding a release by game name and format. rominfo stores the typed name
 * in session.answers.game, then formatcheck asks for the format and passes the same session to the
 * function listed for that answer. The three lookup functions take the name from the session, so
 * it must be stored before formatcheck runs. The loop ends when another_search returns false.
 */
#include "lookup/name_search.hpp"

#include <string_view>

#include "lookup/search_steps.hpp"
#include "records/key_lookup.hpp"
#include "screens/help.hpp"
#include "ui/answers.hpp"
#include "ui/banner.hpp"

namespace qvr {

namespace {

// Ties an answer to its action. Since every action takes only the session, the help pages can sit
// in the same list as the lookups, and a new format needs one more row and one more function.
struct FormatAnswer {
    std::string_view word;
    void (*runs)(Session&);
};

// Only these exact lowercase words count; "PAL" or "pal " run nothing.
constexpr FormatAnswer formats[] = {
    {"pal", palformat},
    {"usa", usaformat},
    {"jap", japformat},
    {"help", help},
};

} // namespace

void palformat(Session& session) { show_lookup(session.console, release_named(session.answers.game, NameFormat::pal)); }
void usaformat(Session& session) { show_lookup(session.console, release_named(session.answers.game, NameFormat::usa)); }
void japformat(Session& session) { show_lookup(session.console, release_named(session.answers.game, NameFormat::jap)); }

void formatcheck(Session& session)
{
    Console& console = session.console;
    console.writeline("[PAL/USA/JAP]");
    console.endline();
    console.write("Enter Format: ");
    session.answers.format = console.readline();
    console.discard();
    for (const FormatAnswer& answer : formats) {
        // An empty answer equals none of the four words, so the loop runs out without a lookup and
        // rominfo goes straight on to offer another search.
        if (answer.word == session.answers.format) {
            answer.runs(session);
            return;
        }
    }
}

void rominfo(Session& session)
{
    Console& console = session.console;
    // A repeat goes round this loop rather than calling the search again,
    // so that no number of repeats deepens the stack.
    do {
        console.clear();
        title_banner(console, "               *      Find ROM Info      *");
        console.endline();
        console.endline();
        console.endline();
        see_list_prompt(session);
        console.endline();
        console.endline();
        console.write("Enter Game Name: ");
        session.answers.game = console.readline();
        console.discard();
        console.endline();
        formatcheck(session);
        console.endline();
    } while (another_search(session));
}

} // namespace qvr
