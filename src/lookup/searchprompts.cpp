/*
 * Draws the no-info box and asks the two yes/no questions of a search. Both questions take one
 * character through readanswer, keep it in the session's answers and test it with isyes, so
 * anything but Y or y counts as no.
 */
#include "lookup/searchprompts.hpp"

#include "lookup/gameslist.hpp"
#include "shell/banner.hpp"

namespace qvr {

namespace {

bool isyes(char32_t answer) { return answer == U'Y' || answer == U'y'; }

// The first character of the typed line; the rest of it is dropped.
char32_t readanswer(Console& console)
{
    const char32_t answer = console.readchar();
    console.discard();
    return answer;
}

} // namespace

void noinfobox(Console& console)
{
    console.write(bar);
    console.endline();
    console.write(noinfo);
    console.endline();
    // The second endline after this bar makes the empty row 4.
    console.write(bar);
    console.endline();
    console.endline();
}

void seelistprompt(Session& session)
{
    session.console.write(wsyn);
    // Stored before it is tested, so a refusal is kept in the answers too.
    session.answers.seelist = readanswer(session.console);
    if (isyes(session.answers.seelist))
        gamesavailable1(session.console);
}

bool anothersearch(Session& session)
{
    session.console.write(syn);
    session.answers.asearch = readanswer(session.console);
    return isyes(session.answers.asearch);
}

} // namespace qvr
