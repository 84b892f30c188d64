#include "catalogues/byte_input.hpp"

#include <algorithm>
#include <cstring>

#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"

namespace qvr::catalogues {

std::size_t MemoryInput::read(std::span<std::uint8_t> out)
{
    const std::size_t count = std::min(out.size(), bytes_.size());
    if (count != 0)
        std::memcpy(out.data(), bytes_.data(), count);
    bytes_ = bytes_.subspan(count);
    return count;
}

bool InputBuffer::fill()
{
    consumed_before_ += end_;
    begin_ = end_ = 0;
    const std::size_t got = input_.read(buffer_);
    if (got == 0)
        return false;
    if (consumed_before_ + got > max_dat_bytes)
        throw DatError("byte " + std::to_string(max_dat_bytes), "a file larger than 1 GiB");
    end_ = got;
    return true;
}

std::span<const std::uint8_t> InputBuffer::take_chunk()
{
    if (begin_ == end_ && !fill())
        return {};
    const std::span<const std::uint8_t> chunk(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
    return chunk;
}

} // namespace qvr::catalogues
