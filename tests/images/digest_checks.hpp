#pragma once
// The digests a test expects, computed over bytes it holds whole: the
// CRC-32 by the builder's own implementation, the stronger hashes by the
// library the vectors test.
#include <string>

#include "images/byte_order.hpp"
#include "images/digests.hpp"
#include "images/strong_hashes.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {

inline ContentDigest digest_of(const Bytes& bytes, images::HashChoice choice)
{
    ContentDigest digest;
    digest.size = bytes.size();
    digest.crc32 = crc32_of(bytes);
    images::StrongHashes hashes(choice);
    hashes.update(bytes);
    hashes.finish(digest);
    return digest;
}

// Every field, so that a failure shows which differs.
inline std::string shown(const ContentDigest& digest)
{
    const auto hex = [](const auto& value) {
        if (!value)
            return std::string("-");
        std::string text;
        for (std::uint8_t byte : *value)
            text += "0123456789abcdef"[byte >> 4], text += "0123456789abcdef"[byte & 15];
        return text;
    };
    return std::to_string(digest.size) + " " + std::to_string(digest.crc32) + " " + hex(digest.md5) + " " +
           hex(digest.sha1) + " " + hex(digest.sha256);
}

// The bytes of an image stored in order, turned to big-endian.
inline Bytes big_endian_form(Bytes stored, Order order)
{
    reorder(stored, order); // each turn is its own inverse
    return stored;
}

inline images::ByteOrder reader_order(Order order)
{
    switch (order) {
    case Order::big_endian: return images::ByteOrder::big_endian;
    case Order::byte_swapped: return images::ByteOrder::byte_swapped;
    case Order::little_endian: return images::ByteOrder::little_endian;
    }
    return images::ByteOrder::big_endian;
}

inline constexpr Order every_order[] = {Order::big_endian, Order::byte_swapped, Order::little_endian};

} // namespace qvr::test
