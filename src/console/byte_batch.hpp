#pragma once
// The painter's bytes gathered in a buffer on the stack and appended to
// their string together, mostly once a frame: an append for each row costs
// more than drawing a short one.

#include <cstddef>
#include <string>

#include "console/screen.hpp"

namespace qvr {

// One row's update at most: 80 cells of up to 4 bytes, a move before each
// run of changed cells, and an erase.
inline constexpr std::ptrdiff_t row_room = screen_cols * 4 + (screen_cols / 2 + 1) * 8 + 8;

class ByteBatch {
public:
    // The buffer is the caller's, not a member: the batch then never has
    // its address taken, and its fields stay in registers between the
    // bytes written.
    template <std::size_t Size>
    ByteBatch(std::string& out, char (&buffer)[Size])
        : out_(out), base_(out.size()), buffer_(buffer), last_row_start_(buffer + Size - row_room)
    {
        static_assert(Size >= row_room);
    }

    char* begin() const { return buffer_; }
    // p, or the buffer's start once what it holds went out, so that a
    // whole row fits from there.
    char* room_for_row(char* p)
    {
        if (p <= last_row_start_)
            return p;
        flush(p);
        base_ = out_.size();
        return buffer_;
    }
    // Where the byte at p lands in out.
    std::size_t offset(const char* p) const { return base_ + static_cast<std::size_t>(p - buffer_); }
    void flush(const char* p) const { out_.append(buffer_, static_cast<std::size_t>(p - buffer_)); }

private:
    std::string& out_;
    std::size_t base_; // where the buffer's bytes go in out
    char* buffer_;
    char* last_row_start_;
};

} // namespace qvr
