/*
 * Hashes one stream on several threads through a ring of blocks that every consumer reads in full.
 * The producer fills a slot privately, publishes it by raising written_, and each consumer raises
 * its own taken count once it has hashed the block; the mutex guards these counts and closed_. A
 * slot is refilled only when the slowest consumer is past it. finish publishes the partial block,
 * joins the threads and merges their results.
 */
#include "images/parallel_digest.hpp"

#include <algorithm>
#include <cstring>

namespace qvr::images {

namespace {

// Enough blocks in flight that a hasher a little behind never stops the
// reader, each small enough for the caches.
constexpr std::size_t block_count = 8;
constexpr std::size_t block_size = 64 * 1024;

} // namespace

ParallelDigestPass::ParallelDigestPass(ByteOrder order, HashChoice hashes)
    : blocks_(block_count, std::vector<std::uint8_t>(block_size)), lengths_(block_count, 0)
{
    consumers_.push_back(std::make_unique<Consumer>(order, HashChoice{}, true));
    if (hashes.md5)
        consumers_.push_back(std::make_unique<Consumer>(order, HashChoice{.md5 = true}, false));
    if (hashes.sha1)
        consumers_.push_back(std::make_unique<Consumer>(order, HashChoice{.sha1 = true}, false));
    if (hashes.sha256)
        consumers_.push_back(std::make_unique<Consumer>(order, HashChoice{.sha256 = true}, false));
    threads_.reserve(consumers_.size());
    // If a thread fails to start, the destructor will not run for this half-built object, and
    // destroying a joinable std::thread terminates the program, so those already started are
    // joined here.
    try {
        for (const auto& consumer : consumers_)
            threads_.emplace_back([this, &consumer = *consumer] { consume(consumer); });
    } catch (...) {
        close();
        throw;
    }
}

ParallelDigestPass::~ParallelDigestPass() { close(); }

// May run twice, from finish and then the destructor; joinable() makes the second pass harmless.
// Consumers still work through all published blocks before they stop, but a block still being
// filled is dropped.
void ParallelDigestPass::close()
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    published_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
}

std::uint64_t ParallelDigestPass::slowest() const
{
    std::uint64_t least = written_;
    for (const auto& consumer : consumers_)
        least = std::min(least, consumer->taken);
    return least;
}

void ParallelDigestPass::feed(std::span<const std::uint8_t> stored)
{
    size_ += stored.size();
    while (!stored.empty()) {
        if (!filling_) {
            std::unique_lock lock(mutex_);
            // With 8 blocks written and the slowest consumer at 0, the difference is 8 and the
            // producer waits. Once every consumer has done block 0 it is 7, and block 8 goes into
            // slot 8 % 8 = 0.
            released_.wait(lock, [this] { return written_ - slowest() < block_count; });
            slot_ = static_cast<std::size_t>(written_ % block_count);
            filled_ = 0;
            filling_ = true;
        }
        // The slot is no consumer's until it is published.
        const std::size_t length = std::min(block_size - filled_, stored.size());
        std::memcpy(blocks_[slot_].data() + filled_, stored.data(), length);
        filled_ += length;
        stored = stored.subspan(length);
        // A partly filled block stays open for the next feed. After a full one no slot is claimed
        // until more bytes come, so finish never publishes an empty block.
        if (filled_ == block_size)
            publish();
    }
}

void ParallelDigestPass::publish()
{
    // Written before written_ rises under the mutex, so a consumer that sees the new count also
    // sees this length and the block's bytes.
    lengths_[slot_] = filled_;
    filling_ = false;
    {
        const std::lock_guard lock(mutex_);
        ++written_;
    }
    published_.notify_all();
}

void ParallelDigestPass::consume(Consumer& consumer)
{
    std::unique_lock lock(mutex_);
    for (;;) {
        published_.wait(lock, [&] { return consumer.taken < written_ || closed_; });
        if (consumer.taken == written_)
            return; // closed, and everything published is done
        const std::size_t slot = static_cast<std::size_t>(consumer.taken % block_count);
        const std::size_t length = lengths_[slot];
        // Hashing runs unlocked so that the consumers and the producer overlap. The slot stays
        // reserved meanwhile, because taken rises only afterwards.
        lock.unlock();
        consumer.pass.feed(std::span(blocks_[slot]).first(length));
        lock.lock();
        ++consumer.taken;
        // Only the producer waits on released_, so one wake-up is enough.
        released_.notify_one();
    }
}

ImageDigests ParallelDigestPass::finish()
{
    if (filling_)
        publish();
    // Once the threads are joined, the passes can be read without the lock.
    close();
    // The first consumer's result is the base, and the others add only the hash each one computed.
    ImageDigests digests = consumers_.front()->pass.finish();
    for (std::size_t i = 1; i < consumers_.size(); ++i) {
        const ImageDigests hashed = consumers_[i]->pass.finish();
        for (auto [to, from] :
             {std::pair{&digests.big_endian, &hashed.big_endian}, std::pair{&digests.as_stored, &hashed.as_stored}}) {
            if (from->md5)
                to->md5 = from->md5;
            if (from->sha1)
                to->sha1 = from->sha1;
            if (from->sha256)
                to->sha256 = from->sha256;
        }
    }
    return digests;
}

} // namespace qvr::images
