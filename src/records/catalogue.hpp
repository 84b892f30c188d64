#pragma once
// The built-in catalogue: every release the tool knows, fixed at build time.

#include <array>
#include <cstddef>
#include <cstdint>

#include "records/gameinfo.hpp"

namespace qvr {

inline constexpr std::size_t release_count = 53;

// In ascending order of relnum; every relnum occurs once.
extern const std::array<gameinfo, release_count> releases;

// The release with that number, or nullptr when the catalogue has none.
const gameinfo* find_release(std::uint16_t relnum);

} // namespace qvr
