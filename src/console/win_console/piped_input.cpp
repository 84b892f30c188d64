#include "console/win_console/piped_input.hpp"

#include <algorithm>
#include <array>

namespace qvr {

namespace {

constexpr std::size_t read_size = 4096;

} // namespace

bool read_next(InputStream& input, std::string& bytes)
{
    std::array<char, read_size> buffer{};
    for (;;) {
        const RawRead read = input.read(buffer);
        if (!read.ok)
            return false;
        if (read.count > 0) {
            // A read never gives more than it was asked for, whatever it says.
            bytes.append(buffer.data(), std::min(read.count, buffer.size()));
            return true;
        }
        if (!input.pipe_open())
            return false;
    }
}

} // namespace qvr
