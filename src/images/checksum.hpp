#pragma once
// The header checksum the boot code verifies: CRC1 and CRC2 over the
// big-endian words of 0x1000..0x101000.

#include <cstdint>
#include <span>

#include "images/boot_chip.hpp"
#include "images/layout.hpp"

namespace qvr::images {

// image: big-endian, at least checked_end bytes.
CrcPair compute_checksum(std::span<const std::uint8_t> image, BootChip chip);

} // namespace qvr::images
