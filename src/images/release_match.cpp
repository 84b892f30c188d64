/*
 * Searches the catalogue in order, so the first release with both checksums wins, and the result
 * points into releases itself.
 */
#include "images/release_match.hpp"

#include <algorithm>

#include "records/catalogue.hpp"

namespace qvr::images {

const gameinfo* release_with_checksum(CrcPair crc)
{
    const auto found = std::find_if(releases.begin(), releases.end(), [&](const gameinfo& release) {
        return release.check1 == crc[0] && release.check2 == crc[1];
    });
    return found == releases.end() ? nullptr : &*found;
}

std::uint64_t release_size_bytes(const gameinfo& release)
{
    // Narrowing to 16 unsigned bits keeps a sign from spreading; a romsize of 64 gives 8388608
    // bytes.
    return std::uint64_t{static_cast<std::uint16_t>(release.romsize)} * 1024 * 1024 / 8;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Given both ends, equal is false for names of different length.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace qvr::images
