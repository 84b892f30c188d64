#pragma once
// Where things are in a cartridge image (big-endian order).

#include <array>
#include <cstddef>
#include <cstdint>

namespace qvr::images {

inline constexpr std::size_t header_size = 0x40;     // the header, before the boot code
inline constexpr std::size_t boot_code_end = 0x1000; // boot code is 0x40..0x1000
inline constexpr std::size_t checked_end = 0x101000; // the checksum covers 0x1000..0x101000

// A header's or a computation's CRC1 and CRC2.
using CrcPair = std::array<std::uint32_t, 2>;

inline std::uint32_t load_be32(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

} // namespace qvr::images
