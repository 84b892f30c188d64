#pragma once
// The byte order of an image: named by its first four bytes, or, when they
// name none (homebrew and some dumps put anything there), the order in
// which its boot code is a known boot chip's.

#include <cstdint>
#include <optional>
#include <span>

#include "images/byte_order.hpp"

namespace qvr::images {

struct ImageOrder {
    ByteOrder order = ByteOrder::big_endian;
    bool by_boot_code = false;
};

// head: the file's first bytes as stored; the boot code is tried only when
// it holds all of it (boot_code_end bytes). nullopt: no image.
std::optional<ImageOrder> find_image_order(std::span<const std::uint8_t> head);

} // namespace qvr::images
