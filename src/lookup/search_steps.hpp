#pragma once
// The steps both searches share: the offer of the games list, and the
// lookup that ends every search.

#include "console/console.hpp"
#include "records/gameinfo.hpp"
#include "ui/session.hpp"

namespace qvr {

// Asks whether to show the games list, stores the answer in seelist and
// shows the list on "Y" or "y".
void see_list_prompt(Session& session);

// Clears the screen, draws the no-info box, lets the release found (if
// any) draw its card over it, then pauses.
void show_lookup(Console& console, const gameinfo* release);

} // namespace qvr
