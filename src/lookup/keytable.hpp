#pragma once
// A lookup table from typed text to a release, and the lookup step both
// searches share: the no-info box, the card of the matching release in its
// place, and the pause.

#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.hpp"

namespace qvr {

struct keyentry {
    std::string_view key;
    std::uint16_t relnum;
};

// Clears the screen, draws the no-info box, lets the release whose key
// equals typed draw its card over it, then pauses.
void lookupkey(Console& console, std::span<const keyentry> table, std::string_view typed);

} // namespace qvr
