#pragma once
// The two-page list of the games available for search, offered before
// either search so the user can see what to type.

#include "console/console.hpp"

namespace qvr {

// Clears the screen, writes rows 1-24, pauses, writes rows 25-44 below them
// (the first page scrolls up) and pauses again.
void gamesavailable1(Console& console);

} // namespace qvr
