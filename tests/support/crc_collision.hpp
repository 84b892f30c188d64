#pragma once
// Another content of the same size and CRC-32 as a given one, for the
// checks that only a stronger hash can tell apart.

#include <cstdint>

#include "support/image_builder.hpp"

namespace qvr::test {

// Overwrites the last four bytes of data so that its CRC-32 becomes target.
// The CRC's register after the data is linear in those bytes, so the four
// that lead to the target are found by running its 32 shifts backwards.
inline void force_crc32(Bytes& data, std::uint32_t target)
{
    constexpr std::uint32_t polynomial = 0xEDB88320;
    const std::size_t at = data.size() - 4;
    const std::uint32_t before = ~crc32_of(std::span(data).first(at));
    std::uint32_t wanted = ~target;
    for (int bit = 0; bit < 32; ++bit)
        wanted = (wanted & 0x80000000u) != 0 ? ((wanted ^ polynomial) << 1) | 1 : wanted << 1;
    const std::uint32_t tail = wanted ^ before;
    for (int i = 0; i < 4; ++i)
        data[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(tail >> (8 * i));
}

} // namespace qvr::test
