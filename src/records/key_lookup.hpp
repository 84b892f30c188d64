#pragma once
// Typed text to a release, through the key tables: the searches of the
// dialogue and the command line's find look releases up here alike.

#include <cstdint>
#include <span>
#include <string_view>

#include "records/gameinfo.hpp"
#include "records/key_table.hpp"

namespace qvr {

// The formats a game's name is looked up in, each with its own name keys.
enum class NameFormat : std::uint8_t { pal, usa, jap };

// The release of the entry whose key equals typed exactly (same length,
// same characters, capitals and blanks included), or nullptr.
const gameinfo* release_keyed(std::span<const KeyEntry> table, std::string_view typed);

// The release whose name key in format's table equals name exactly, or
// nullptr.
const gameinfo* release_named(std::string_view name, NameFormat format);

} // namespace qvr
