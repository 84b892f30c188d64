/*
 * Settles an image's byte order from its first four bytes, or else by trying the boot code in each
 * order until a known chip appears.
 */
#include "images/image_order.hpp"

#include <array>

#include "images/boot_chip.hpp"
#include "images/layout.hpp"

namespace qvr::images {

std::optional<ImageOrder> find_image_order(std::span<const std::uint8_t> head)
{
    if (const auto order = detect_byte_order(head))
        return ImageOrder{*order, false};
    if (head.size() < boot_code_end)
        return std::nullopt;
    std::array<std::uint8_t, boot_code_end> turned{};
    for (const ByteOrder order : {ByteOrder::big_endian, ByteOrder::byte_swapped, ByteOrder::little_endian}) {
        // Turned into a copy, so head stays as stored for the next try and for the caller.
        copy_to_big_endian(order, head.first(boot_code_end), turned);
        if (identify_boot_chip(turned))
            return ImageOrder{order, true};
    }
    return std::nullopt;
}

} // namespace qvr::images
