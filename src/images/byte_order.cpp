/*
 * Tells an image's byte order from its first four bytes, checks whether a length suits that order,
 * and swaps bytes in place to big-endian. The conversion takes the order as given and looks at no
 * marker itself.
 */
#include "images/byte_order.hpp"

#include <utility>

namespace qvr::images {

std::string_view byte_order_name(ByteOrder order)
{
    switch (order) {
    case ByteOrder::big_endian: return "big-endian";
    case ByteOrder::byte_swapped: return "byte-swapped";
    case ByteOrder::little_endian: return "little-endian";
    }
    return "big-endian";
}

std::optional<ByteOrder> detect_byte_order(std::span<const std::uint8_t> first_bytes)
{
    if (first_bytes.size() < 4)
        return std::nullopt;
    // Built by shifts, so the host's own byte order does not matter: the bytes 37 80 40 12 give
    // 0x37804012.
    const std::uint32_t marker = (std::uint32_t{first_bytes[0]} << 24) | (std::uint32_t{first_bytes[1]} << 16) |
                                 (std::uint32_t{first_bytes[2]} << 8) | std::uint32_t{first_bytes[3]};
    switch (marker) {
    case 0x80371240: return ByteOrder::big_endian;
    case 0x37804012: return ByteOrder::byte_swapped;
    case 0x40123780: return ByteOrder::little_endian;
    default: return std::nullopt;
    }
}

bool length_fits(ByteOrder order, std::uint64_t length)
{
    switch (order) {
    case ByteOrder::big_endian: return true;
    case ByteOrder::byte_swapped: return length % 2 == 0;
    case ByteOrder::little_endian: return length % 4 == 0;
    }
    return false;
}

void to_big_endian(ByteOrder order, std::span<std::uint8_t> bytes)
{
    if (order == ByteOrder::byte_swapped) {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    } else if (order == ByteOrder::little_endian) {
        // Adding to i rather than subtracting from the unsigned size avoids a wrap on short spans.
        // With 6 bytes, only the word at 0 is reversed.
        for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
            std::swap(bytes[i], bytes[i + 3]);
            std::swap(bytes[i + 1], bytes[i + 2]);
        }
    }
}

} // namespace qvr::images
