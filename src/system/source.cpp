/*
 * Serves reads from a buffer in memory, at an offset or in order from position_, copying no more
 * than is left.
 */
#include "system/source.hpp"

#include <algorithm>
#include <cstring>

namespace qvr::system {

std::size_t MemorySource::do_read_at(std::uint64_t offset, std::span<std::uint8_t> out)
{
    if (mode_ == Mode::stream)
        throw ReadError("not seekable");
    // Returning here also keeps the subtraction below from wrapping round.
    if (offset >= bytes_.size())
        return 0;
    const std::size_t count = std::min<std::uint64_t>(out.size(), bytes_.size() - offset);
    std::memcpy(out.data(), bytes_.data() + offset, count);
    return count;
}

std::size_t MemorySource::do_read(std::span<std::uint8_t> out)
{
    // chunk_ is at least 1, so a non-empty out gets 0 only at the end.
    const std::size_t count = std::min({out.size(), bytes_.size() - position_, chunk_});
    if (count != 0)
        std::memcpy(out.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
}

} // namespace qvr::system
