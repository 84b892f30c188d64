#pragma once
// The bounds on a DAT file, which is outside input: generous for the
// largest real catalogues (a few hundred thousand games, names of a few
// hundred bytes), small enough that a hostile file costs little.

#include <cstddef>
#include <cstdint>

namespace qvr::catalogues {

inline constexpr std::uint64_t max_dat_bytes = std::uint64_t{1} << 30;
inline constexpr std::size_t max_value_bytes = 4096;
inline constexpr int max_nesting = 32;
inline constexpr std::size_t max_games = 2'000'000;
inline constexpr std::size_t max_roms = 8'000'000;
// No file a catalogue lists is larger.
inline constexpr std::uint64_t max_rom_size = std::uint64_t{1} << 40;

} // namespace qvr::catalogues
