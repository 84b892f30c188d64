#pragma once
// A file's report as the bytes the cache keeps, and back. Only what was
// read from the file is kept; what the catalogue and the file's name say
// of it (its release, a renamed archive) is worked out again on the way
// back, so a kept report always meets today's catalogue and name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "images/report.hpp"

namespace qvr::cache {

// The first byte of every kept report. An entry of another format is read
// as no entry: the file is read again.
inline constexpr std::uint8_t kept_facts_format = 1;

// Empty when the report holds a value the kept form has none for: such a
// file is not kept.
std::string encode_facts(const images::FileReport& report);

// name: what the report calls the file. nullopt for bytes of another
// format, damaged bytes, or a value out of range.
std::optional<images::FileReport> decode_facts(std::string_view bytes, std::string_view name);

} // namespace qvr::cache
