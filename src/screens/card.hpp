#pragma once
// The info card: the screen that shows one release.

#include <cstdint>

#include "console/console.hpp"
#include "records/gameinfo.hpp"

namespace qvr {

// Clears the screen and draws the "Found Info:" box and the blank row below.
void result(Console& console);

// Draws the whole card of one release, starting with the box. The cursor is
// left in column 1 of the row below the last field line.
void showinfo(Console& console, const gameinfo& info);

// The display operation of every release (game572 ... game664): one
// operation that finds the release by its number stands for all of them.
// Draws that release's card and returns true, or draws nothing and returns
// false when the catalogue has no release of that number.
bool showgame(Console& console, std::uint16_t relnum);

} // namespace qvr
