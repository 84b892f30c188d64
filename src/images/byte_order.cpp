#include "images/byte_order.hpp"

#include <algorithm>
#include <cstring>

namespace qvr::images {

namespace {

// Eight bytes at a time, through the compiler's vector registers where it
// has them: the turning runs over whole images.
std::uint64_t swap_pairs(std::uint64_t x)
{
    constexpr std::uint64_t low_bytes = 0x00FF00FF00FF00FFu;
    return ((x & low_bytes) << 8) | ((x >> 8) & low_bytes);
}

std::uint64_t reverse_words(std::uint64_t x)
{
    const std::uint64_t pairs = swap_pairs(x);
    constexpr std::uint64_t low_pairs = 0x0000FFFF0000FFFFu;
    return ((pairs & low_pairs) << 16) | ((pairs >> 16) & low_pairs);
}

template <std::uint64_t (*Turn)(std::uint64_t)>
void turn_copy(const std::uint8_t* from, std::uint8_t* to, std::size_t length)
{
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, from + at, 8);
        x = Turn(x);
        std::memcpy(to + at, &x, 8);
    }
    if (at < length) {
        std::uint64_t x = 0;
        std::memcpy(&x, from + at, length - at);
        x = Turn(x);
        std::memcpy(to + at, &x, length - at);
    }
}

// Both turns move bytes symmetrically, so they hold on hosts of either
// order.
void turn(ByteOrder order, const std::uint8_t* from, std::uint8_t* to, std::size_t length)
{
    if (order == ByteOrder::byte_swapped)
        turn_copy<swap_pairs>(from, to, length);
    else if (order == ByteOrder::little_endian)
        turn_copy<reverse_words>(from, to, length);
    else if (from != to)
        std::memmove(to, from, length);
}

} // namespace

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

bool length_fits(ByteOrder order, std::uint64_t length) { return length % unit_size(order) == 0; }

std::size_t unit_size(ByteOrder order)
{
    switch (order) {
    case ByteOrder::big_endian: return 1;
    case ByteOrder::byte_swapped: return 2;
    case ByteOrder::little_endian: return 4;
    }
    return 1;
}

void to_big_endian(ByteOrder order, std::span<std::uint8_t> bytes)
{
    const std::size_t whole = bytes.size() - bytes.size() % unit_size(order);
    turn(order, bytes.data(), bytes.data(), whole);
}

void copy_to_big_endian(ByteOrder order, std::span<const std::uint8_t> from, std::span<std::uint8_t> to)
{
    turn(order, from.data(), to.data(), std::min(from.size(), to.size()));
}

} // namespace qvr::images
