#pragma once
// The steps both searches share: the offer of the games list, and the
// lookup that ends every search.

#include <span>
#include <string_view>

#include "console/console.hpp"
#include "records/key_table.hpp"
#include "ui/session.hpp"

namespace qvr {

// Asks whether to show the games list, stores the answer in seelist and
// shows the list on "Y" or "y".
void see_list_prompt(Session& session);

// Clears the screen, draws the no-info box, lets the release whose key
// equals typed draw its card over it, then pauses.
void lookup_key(Console& console, std::span<const KeyEntry> table, std::string_view typed);

} // namespace qvr
