/*
 * Takes the CRC-32 of an image's boot code and looks it up among five known values, so a chip is
 * named only on an exact match.
 */
#include "images/boot_chip.hpp"

#include <zlib.h>

#include "images/layout.hpp"

namespace qvr::images {

std::optional<BootChip> boot_chip_for_crc(std::uint32_t boot_code_crc)
{
    switch (boot_code_crc) {
    case 0x6170A4A1: return BootChip::c6101;
    case 0x90BB6CB5: return BootChip::c6102;
    case 0x0B050EE0: return BootChip::c6103;
    case 0x98BC2C86: return BootChip::c6105;
    case 0xACC8580A: return BootChip::c6106;
    default: return std::nullopt;
    }
}

std::optional<BootChip> identify_boot_chip(std::span<const std::uint8_t> image)
{
    // The sum starts after the header, so edits to the header cannot change which chip is found.
    const auto crc = ::crc32(0L, image.data() + header_size, static_cast<uInt>(boot_code_end - header_size));
    return boot_chip_for_crc(static_cast<std::uint32_t>(crc));
}

} // namespace qvr::images
