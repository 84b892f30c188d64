#pragma once
// Buffered reading forward through a system::Source from an offset: read_at for
// seekable inputs, read for streams. Archive headers are parsed and member
// data inflated through it.

#include <cstddef>
#include <cstdint>
#include <span>

#include "system/source.hpp"

namespace qvr::images {

class Cursor {
public:
    // buffer: the caller's, kept alive as long as the cursor.
    Cursor(system::Source& source, std::span<std::uint8_t> buffer, std::uint64_t start = 0);

    // The bytes buffered from position(), at least min(want, buffer size)
    // of them unless the input ends first.
    std::span<const std::uint8_t> peek(std::size_t want);
    void consume(std::size_t count);

    // False when the input ends first.
    bool read_exact(std::span<std::uint8_t> out);
    bool skip(std::uint64_t count);

    std::uint64_t position() const { return position_; }

private:
    bool fill(std::size_t need);

    system::Source& source_;
    std::span<std::uint8_t> buffer_;
    bool seekable_;
    std::size_t begin_ = 0; // buffered bytes are buffer_[begin_, end_)
    std::size_t end_ = 0;
    std::uint64_t position_ = 0; // input offset of buffer_[begin_]
    bool at_end_ = false;
    // Most cursors want a header and a few bytes past it: the first read
    // is small, and each further one twice the last, up to the buffer.
    std::size_t next_read_;
};

} // namespace qvr::images
