#pragma once
// The boot chip an image was made for, known by the CRC-32 of its boot code.

#include <cstdint>
#include <optional>
#include <span>

namespace qvr::images {

// The PAL chips 7101, 7103, 7105 and 7106 share the boot code (and so the
// value) of 6102, 6103, 6105 and 6106.
enum class BootChip : std::uint16_t { c6101 = 6101, c6102 = 6102, c6103 = 6103, c6105 = 6105, c6106 = 6106 };

// The chip whose boot code has this CRC-32, or nullopt (homebrew, 7102,
// damaged).
std::optional<BootChip> boot_chip_for_crc(std::uint32_t boot_code_crc);

// image: big-endian, at least boot_code_end bytes.
std::optional<BootChip> identify_boot_chip(std::span<const std::uint8_t> image);

} // namespace qvr::images
