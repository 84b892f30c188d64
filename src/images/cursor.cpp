/*
 * Serves bytes in order from the caller's buffer, refilling it from the source by offset or as a
 * stream. peek draws input through fill and consume releases what was used; read_exact and skip
 * are built on that pair. A span from peek points into the buffer, so a later refill may move or
 * overwrite its bytes.
 */
#include "images/cursor.hpp"

#include <algorithm>
#include <cstring>

namespace qvr::images {

namespace {

constexpr std::size_t first_read = 4096;

} // namespace

Cursor::Cursor(system::Source& source, std::span<std::uint8_t> buffer, std::uint64_t start)
    : source_(source), buffer_(buffer), seekable_(source.size().has_value()), position_(start),
      next_read_(std::min(first_read, buffer.size()))
{
}

bool Cursor::fill(std::size_t need)
{
    if (at_end_)
        return false;
    // Unread bytes slide to the front, which leaves all the free space in one piece behind them
    // and makes end_ the distance from position_ to the next unread input.
    if (begin_ != 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const auto space = buffer_.subspan(end_, std::min(buffer_.size() - end_, std::max(need, next_read_)));
    // A read into no space would return 0 and pass for the end of the input.
    if (space.empty())
        return true;
    next_read_ = std::min(next_read_ * 2, buffer_.size());
    const std::size_t got = seekable_ ? source_.read_at(position_ + end_, space) : source_.read(space);
    if (got == 0)
        at_end_ = true;
    end_ += got;
    return got != 0;
}

std::span<const std::uint8_t> Cursor::peek(std::size_t want)
{
    // Without this cap the loop would never end: a full buffer makes fill return true without
    // adding a byte.
    want = std::min(want, buffer_.size());
    while (end_ - begin_ < want && fill(want - (end_ - begin_))) {
    }
    return std::span<const std::uint8_t>(buffer_).subspan(begin_, end_ - begin_);
}

void Cursor::consume(std::size_t count)
{
    count = std::min(count, end_ - begin_);
    begin_ += count;
    position_ += count;
}

bool Cursor::read_exact(std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const auto bytes = peek(1);
        if (bytes.empty())
            return false;
        const std::size_t count = std::min(bytes.size(), out.size() - done);
        std::memcpy(out.data() + done, bytes.data(), count);
        consume(count);
        done += count;
    }
    return true;
}

bool Cursor::skip(std::uint64_t count)
{
    if (seekable_) {
        // Nothing in between needs reading: drop the buffer and move on.
        const std::uint64_t buffered = end_ - begin_;
        // Landing exactly on the source's size still succeeds; one byte beyond returns false, with
        // position_ already moved.
        if (count > buffered) {
            position_ += count;
            begin_ = end_ = 0;
            at_end_ = false;
            return position_ <= *source_.size();
        }
    }
    while (count != 0) {
        const auto bytes = peek(1);
        if (bytes.empty())
            return false;
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), count));
        consume(step);
        count -= step;
    }
    return true;
}

} // namespace qvr::images
