#pragma once
// The memory one identification works in, owned by the caller and reused
// from file to file: the start of an image up to the end of the checked
// megabyte, a buffer for reading and one for bytes passed over. Nothing else grows with the input, so
// N workers need N of these.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "images/layout.hpp"

namespace qvr::images {

inline constexpr std::size_t input_chunk_size = 64 * 1024;

class WorkBuffer {
public:
    WorkBuffer() : image_(checked_end), input_(input_chunk_size), discard_(input_chunk_size) {}

    std::span<std::uint8_t> image() { return image_; }
    std::span<std::uint8_t> input() { return input_; }
    // Where bytes that are passed over go.
    std::span<std::uint8_t> discard() { return discard_; }

private:
    std::vector<std::uint8_t> image_;
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> discard_;
};

} // namespace qvr::images
