#pragma once
// The header fields of an image already in big-endian order.

#include <cstdint>
#include <span>
#include <string>

#include "images/layout.hpp"

namespace qvr::images {

struct HeaderFields {
    std::string title;     // 20 bytes at 0x20 less trailing blanks and NULs; raw bytes
    std::string game_code; // 4 bytes at 0x3B; raw bytes
    std::uint8_t version = 0;
    CrcPair crc{};
};

// bytes holds at least header_size bytes.
HeaderFields read_header(std::span<const std::uint8_t> bytes);

} // namespace qvr::images
