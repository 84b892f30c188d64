#pragma once
// The header checksum the boot code verifies: CRC1 and CRC2 over the
// big-endian words of 0x1000..0x101000.

#include <cstdint>
#include <span>

#include "images/boot_chip.hpp"
#include "images/byte_order.hpp"
#include "images/layout.hpp"

namespace qvr::images {

// image: at least checked_end bytes, the boot code (to boot_code_end) in
// big-endian order, the rest as stored in order: each word is turned as
// it is loaded, so the megabyte needs no pass of its own.
CrcPair compute_checksum(std::span<const std::uint8_t> image, BootChip chip, ByteOrder order);

} // namespace qvr::images
