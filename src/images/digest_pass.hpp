#pragma once
// One pass over an image's bytes as the file stores them, fed in pieces of
// any length: the CRC-32 and the chosen hashes of those bytes and of the
// same bytes turned to big-endian, turned a block at a time in a buffer of
// fixed size so that neither form is ever held whole.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/byte_order.hpp"
#include "images/digest_sink.hpp"
#include "images/digests.hpp"
#include "images/strong_hashes.hpp"

namespace qvr::images {

class DigestPass final : public DigestSink {
public:
    // with_crc false leaves the CRC-32s (and their pass over the bytes) to
    // another pass: the hashes are then all it gives.
    DigestPass(ByteOrder order, HashChoice hashes, bool with_crc = true);

    void feed(std::span<const std::uint8_t> stored) override;

    std::uint64_t size() const override { return size_; }
    // The CRC-32 of the bytes as stored, so far.
    std::uint32_t stored_crc32() const { return order_ == ByteOrder::big_endian ? big_endian_crc_ : stored_crc_; }

    // A trailing part of a pair or word stays as stored in the big-endian
    // form, as to_big_endian leaves it. The pass is spent afterwards.
    ImageDigests finish() override;

private:
    void feed_big_endian(std::span<const std::uint8_t> bytes);
    // At most a block less one unit: a carried unit and the piece's whole
    // units fill the block.
    void feed_turned(std::span<const std::uint8_t> piece);

    ByteOrder order_;
    std::size_t unit_; // bytes turned as one: 1, 2 or 4
    bool with_crc_;
    std::uint64_t size_ = 0;
    std::uint32_t big_endian_crc_ = 0;
    std::uint32_t stored_crc_ = 0;
    StrongHashes big_endian_hashes_;
    StrongHashes stored_hashes_;
    std::vector<std::uint8_t> block_;
    std::array<std::uint8_t, 4> carry_{}; // the start of a unit cut by the end of a piece
    std::size_t carried_ = 0;
};

} // namespace qvr::images
