#pragma once
// Where a reader feeds an image's bytes for its digests: a pass on the
// reader's own thread, or one whose hashes run on other cores, as the
// request asks.

#include <cstdint>
#include <memory>
#include <span>

#include "images/byte_order.hpp"
#include "images/digests.hpp"

namespace qvr::images {

class DigestSink {
public:
    virtual ~DigestSink() = default;
    virtual void feed(std::span<const std::uint8_t> stored) = 0;
    virtual std::uint64_t size() const = 0;
    // The sink is spent afterwards.
    virtual ImageDigests finish() = 0;
};

std::unique_ptr<DigestSink> make_digest_sink(ByteOrder order, const DigestRequest& request);

} // namespace qvr::images
