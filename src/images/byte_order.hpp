#pragma once
// The three byte orders images circulate in, told apart by the first four
// bytes only, and the conversion to big-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qvr::images {

enum class ByteOrder { big_endian, byte_swapped, little_endian };

// "big-endian", "byte-swapped", "little-endian".
std::string_view byte_order_name(ByteOrder order);

// The order whose marker the first four bytes are; nullopt for fewer bytes
// or any other marker.
std::optional<ByteOrder> detect_byte_order(std::span<const std::uint8_t> first_bytes);

// Byte-swapped images come in 16-bit pairs, little-endian ones in 32-bit
// words; a length that does not divide into them is damaged.
bool length_fits(ByteOrder order, std::uint64_t length);

// The bytes the order turns as one: 1, 2 (a pair) or 4 (a word).
std::size_t unit_size(ByteOrder order);

// Rewrites bytes in place in big-endian order. A trailing part pair or word
// is left as it is.
void to_big_endian(ByteOrder order, std::span<std::uint8_t> bytes);

// Writes from, turned to big-endian, to the start of to (at least as long).
// from holds whole pairs or words of the order.
void copy_to_big_endian(ByteOrder order, std::span<const std::uint8_t> from, std::span<std::uint8_t> to);

} // namespace qvr::images
