/*
 * Supplies a DAT's bytes from memory or through a buffer over another input. In the buffer, the
 * bytes from begin_ up to end_ are read but not yet taken. Both refilling and direct reads go
 * through read_input, so the size limit covers the whole file whichever way it is read.
 */
#include "catalogues/byte_input.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"

namespace qvr::catalogues {

std::size_t MemoryInput::read(std::span<std::uint8_t> out)
{
    const std::size_t count = std::min(out.size(), bytes_.size());
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (count != 0)
        std::memcpy(out.data(), bytes_.data(), count);
    bytes_ = bytes_.subspan(count);
    return count;
}

std::size_t InputBuffer::read_input(std::span<std::uint8_t> out)
{
    const std::size_t got = input_.read(out);
    total_ += got;
    // Checked after the bytes are counted: a file of exactly max_dat_bytes passes, one byte more
    // throws.
    if (total_ > max_dat_bytes)
        throw DatError("byte " + std::to_string(max_dat_bytes), "a file larger than 1 GiB");
    return got;
}

bool InputBuffer::read_more()
{
    if (begin_ != 0) {
        // With begin_ 100 and end_ 300, 200 bytes move to the front and overlap their old place,
        // hence memmove. Spans from window() are stale afterwards.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Only a reader that keeps a whole buffer's worth of bytes gets here;
    // growing keeps it right rather than short of input.
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);
    const std::size_t got = read_input(std::span(buffer_).subspan(end_));
    end_ += got;
    return got != 0;
}

std::size_t InputBuffer::read(std::span<std::uint8_t> out)
{
    if (begin_ == end_)
        return read_input(out);
    // Buffered bytes are handed out first and not topped up from the input, so a result shorter
    // than out does not mean the end.
    const std::size_t count = std::min(out.size(), end_ - begin_);
    std::memcpy(out.data(), buffer_.data() + begin_, count);
    begin_ += count;
    return count;
}

} // namespace qvr::catalogues
