#pragma once
// A file's entry as the cache keeps it: one kept report for each way the
// file was read (plain, or for digests with or without every byte
// checked, with or without the header facts). A read answers only a
// request of its own way, so a cached report is always the one a fresh
// read would give; a file read another way keeps both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "images/digests.hpp"

namespace qvr::cache {

// The first byte of an entry of several readings; an entry that starts
// with kept_facts_format is one plain reading, as earlier runs kept it.
inline constexpr std::uint8_t kept_readings_format = 2;

// The way a file was read, as a small number: what decides its report.
std::uint32_t reading_way(const std::optional<images::DigestRequest>& digests);

// Whether a reading of this way had every byte checked.
bool way_is_verified(std::uint32_t way);

struct KeptReading {
    std::uint32_t way = 0;
    std::string facts; // encode_facts's bytes
};

std::string encode_readings(const std::vector<KeptReading>& readings);

// Empty for damaged bytes or bytes of another format.
std::vector<KeptReading> decode_readings(std::string_view bytes);

// The facts of the entry's reading of this way, without a copy; nullopt
// when it has none, or for bytes decode_readings finds damaged.
std::optional<std::string_view> reading_facts(std::string_view bytes, std::uint32_t way);

} // namespace qvr::cache
