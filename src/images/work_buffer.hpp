#pragma once
// The memory one identification works in, owned by the caller and reused
// from file to file: the start of an image up to the end of the checked
// megabyte, a buffer for reading and one for bytes passed over. Nothing else grows with the input, so
// N workers need N of these.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "images/layout.hpp"

namespace qvr::images {

inline constexpr std::size_t input_chunk_size = 64 * 1024;

class WorkBuffer {
public:
    // Left unfilled: a worker whose files all come from the cache never
    // touches its pages, and a reader writes before it reads.
    WorkBuffer()
        : image_(std::make_unique_for_overwrite<std::uint8_t[]>(checked_end)),
          input_(std::make_unique_for_overwrite<std::uint8_t[]>(input_chunk_size)),
          discard_(std::make_unique_for_overwrite<std::uint8_t[]>(input_chunk_size))
    {
    }

    std::span<std::uint8_t> image() { return {image_.get(), checked_end}; }
    std::span<std::uint8_t> input() { return {input_.get(), input_chunk_size}; }
    // Where bytes that are passed over go.
    std::span<std::uint8_t> discard() { return {discard_.get(), input_chunk_size}; }

private:
    std::unique_ptr<std::uint8_t[]> image_;
    std::unique_ptr<std::uint8_t[]> input_;
    std::unique_ptr<std::uint8_t[]> discard_;
};

} // namespace qvr::images
