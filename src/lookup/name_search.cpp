#include "lookup/name_search.hpp"

#include <string_view>

#include "lookup/search_steps.hpp"
#include "records/name_tables.hpp"
#include "screens/help.hpp"
#include "ui/answers.hpp"
#include "ui/banner.hpp"

namespace qvr {

namespace {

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

void palformat(Session& session) { lookup_key(session.console, pal_names, session.answers.game); }
void usaformat(Session& session) { lookup_key(session.console, usa_names, session.answers.game); }
void japformat(Session& session) { lookup_key(session.console, jap_names, session.answers.game); }

void formatcheck(Session& session)
{
    Console& console = session.console;
    console.writeline("[PAL/USA/JAP]");
    console.endline();
    console.write("Enter Format: ");
    session.answers.format = console.readline();
    console.discard();
    for (const FormatAnswer& answer : formats) {
        if (answer.word == session.answers.format) {
            answer.runs(session);
            return;
        }
    }
}

void rominfo(Session& session)
{
    Console& console = session.console;
    // A repeat goes round this loop, so the thousandth search costs what
    // the first did.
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
