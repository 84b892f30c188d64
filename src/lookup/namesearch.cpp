/*
 * Asks for a game name and a format, then looks the name up in the table that belongs to that
 * format. The name and the format travel in session.answers: rominfo fills in the name,
 * formatcheck the format, and the chosen function reads the name back. That is why formatcheck
 * comes after the name prompt in the loop. Each pass overwrites the answers of the one before.
 */
#include "lookup/namesearch.hpp"

#include <string_view>

#include "lookup/keytable.hpp"
#include "lookup/nametables.hpp"
#include "lookup/searchprompts.hpp"
#include "screens/help.hpp"
#include "shell/banner.hpp"

namespace qvr {

namespace {

// The function pointer takes just the session, the signature the lookups and help have in common,
// so formatcheck can call whichever row matches without knowing which kind it is.
struct formatanswer {
    std::string_view word;
    void (*runs)(Session&);
};

// Only these exact lowercase words count; "PAL" or "pal " run nothing.
constexpr formatanswer formats[] = {
    {"pal", palformat},
    {"usa", usaformat},
    {"jap", japformat},
    {"help", help},
};

} // namespace

// These three differ only in the table they pass. A name is sought in the chosen format's table
// alone, so a game listed just in usanames is not found after the answer "pal".
void palformat(Session& session) { lookupkey(session.console, palnames, session.answers.game); }
void usaformat(Session& session) { lookupkey(session.console, usanames, session.answers.game); }
void japformat(Session& session) { lookupkey(session.console, japnames, session.answers.game); }

void formatcheck(Session& session)
{
    Console& console = session.console;
    console.write("[PAL/USA/JAP]");
    console.endline();
    console.endline();
    console.write("Enter Format: ");
    session.answers.format = console.readline();
    console.discard();
    for (const formatanswer& answer : formats) {
        // Without a match the function returns having drawn nothing more; the bad answer stays in
        // session.answers.format until the next search replaces it.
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
        titlebanner(console, "               *      Find ROM Info      *");
        console.endline();
        console.endline();
        console.endline();
        seelistprompt(session);
        console.endline();
        console.endline();
        console.write("Enter Game Name: ");
        session.answers.game = console.readline();
        console.discard();
        console.endline();
        formatcheck(session);
        console.endline();
    } while (anothersearch(session));
}

} // namespace qvr
