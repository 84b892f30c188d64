#include "images/digest_pass.hpp"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace qvr::images {

namespace {

// Small enough to stay in the processor's nearest cache between the turn
// and the hashes that read it back.
constexpr std::size_t block_size = 16 * 1024;

std::uint32_t crc_update(std::uint32_t crc, std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

} // namespace

DigestPass::DigestPass(ByteOrder order, HashChoice hashes, bool with_crc)
    : order_(order), unit_(unit_size(order)), with_crc_(with_crc), big_endian_hashes_(hashes),
      stored_hashes_(order == ByteOrder::big_endian ? HashChoice{} : hashes),
      block_(order == ByteOrder::big_endian ? 0 : block_size)
{
}

void DigestPass::feed_big_endian(std::span<const std::uint8_t> bytes)
{
    if (with_crc_)
        big_endian_crc_ = crc_update(big_endian_crc_, bytes);
    big_endian_hashes_.update(bytes);
}

void DigestPass::feed(std::span<const std::uint8_t> stored)
{
    size_ += stored.size();
    if (order_ == ByteOrder::big_endian)
        return feed_big_endian(stored);
    // A block at a time, so that each byte is read from the cache by the
    // stored form's sums, the turn and the big-endian form's sums.
    while (!stored.empty()) {
        const std::size_t length = std::min(block_.size() - unit_, stored.size());
        feed_turned(stored.first(length));
        stored = stored.subspan(length);
    }
}

void DigestPass::feed_turned(std::span<const std::uint8_t> piece)
{
    if (with_crc_)
        stored_crc_ = crc_update(stored_crc_, piece);
    stored_hashes_.update(piece);
    // The unit the last piece cut, completed from this one.
    std::size_t done = 0;
    if (carried_ != 0) {
        done = std::min(unit_ - carried_, piece.size());
        std::memcpy(carry_.data() + carried_, piece.data(), done);
        carried_ += done;
        if (carried_ < unit_)
            return;
    }
    const std::span<const std::uint8_t> rest = piece.subspan(done);
    const std::size_t whole = rest.size() - rest.size() % unit_;
    std::size_t turned = 0;
    if (carried_ == unit_) {
        copy_to_big_endian(order_, std::span(carry_).first(unit_), block_);
        turned = unit_;
        carried_ = 0;
    }
    copy_to_big_endian(order_, rest.first(whole), std::span(block_).subspan(turned));
    feed_big_endian(std::span(block_).first(turned + whole));
    carried_ = rest.size() - whole;
    std::memcpy(carry_.data(), rest.data() + whole, carried_);
}

ImageDigests DigestPass::finish()
{
    if (carried_ != 0)
        feed_big_endian(std::span(carry_).first(carried_));
    carried_ = 0;
    ImageDigests digests;
    digests.big_endian.size = size_;
    digests.big_endian.crc32 = big_endian_crc_;
    big_endian_hashes_.finish(digests.big_endian);
    if (order_ == ByteOrder::big_endian) {
        digests.as_stored = digests.big_endian;
    } else {
        digests.as_stored.size = size_;
        digests.as_stored.crc32 = stored_crc_;
        stored_hashes_.finish(digests.as_stored);
    }
    return digests;
}

} // namespace qvr::images
