/*
 * Offers the games list before a search and draws the result screen after it. Neither function
 * looks anything up: the caller finds the release and passes it in.
 */
#include "lookup/search_steps.hpp"

#include "screens/card.hpp"
#include "screens/games_list.hpp"
#include "ui/answers.hpp"
#include "ui/boxes.hpp"

namespace qvr {

void see_list_prompt(Session& session)
{
    session.console.write(wsyn);
    session.answers.seelist = read_answer(session.console);
    if (is_yes(session.answers.seelist))
        gamesavailable1(session.console);
}

void show_lookup(Console& console, const gameinfo* release)
{
    console.clear();
    no_info_box(console);
    // Null means no match, and the box already drawn is then the whole answer. The box must
    // therefore come before the card, never after it.
    if (release != nullptr)
        showinfo(console, *release);
    console.pause();
}

} // namespace qvr
