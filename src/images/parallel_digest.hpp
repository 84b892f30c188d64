#pragma once
// The digest pass spread over other cores, for one large image read at a
// time: the caller's thread (inflating, say) hands its bytes to a ring of a
// few fixed blocks, and one thread for the CRC-32s and one for each chosen
// hash take every block from it, so that the hashes cost no time beside
// the reading. The scan's workers already fill the cores and use
// DigestPass.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "images/byte_order.hpp"
#include "images/digest_pass.hpp"
#include "images/digest_sink.hpp"
#include "images/digests.hpp"

namespace qvr::images {

class ParallelDigestPass final : public DigestSink {
public:
    ParallelDigestPass(ByteOrder order, HashChoice hashes);
    // Stops and joins the threads, whether or not finish was called.
    ~ParallelDigestPass() override;
    ParallelDigestPass(const ParallelDigestPass&) = delete;
    ParallelDigestPass& operator=(const ParallelDigestPass&) = delete;

    // Copies stored into the ring, a block being published when full,
    // waiting while every block is still being hashed.
    void feed(std::span<const std::uint8_t> stored) override;
    std::uint64_t size() const override { return size_; }

    // Waits for the hashes of everything fed. The pass is spent afterwards.
    ImageDigests finish() override;

private:
    struct Consumer {
        DigestPass pass;
        std::uint64_t taken = 0; // blocks done
        Consumer(ByteOrder order, HashChoice hashes, bool with_crc) : pass(order, hashes, with_crc) {}
    };

    void consume(Consumer& consumer);
    void publish(); // the slot being filled, to the consumers
    void close();
    std::uint64_t slowest() const; // blocks every consumer is done with; under mutex_

    std::vector<std::vector<std::uint8_t>> blocks_;
    std::vector<std::size_t> lengths_;
    std::vector<std::unique_ptr<Consumer>> consumers_; // the first gives the CRC-32s
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable published_;
    std::condition_variable released_;
    std::uint64_t written_ = 0; // blocks published
    bool closed_ = false;
    std::uint64_t size_ = 0;
    // The producer's own: the slot it fills, and how far.
    bool filling_ = false;
    std::size_t slot_ = 0;
    std::size_t filled_ = 0;
};

} // namespace qvr::images
