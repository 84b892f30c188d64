/*
 * Asks the terminal behind standard error about itself, and writes to the descriptor directly,
 * with no buffer between.
 */
#include <cerrno>

#include <sys/ioctl.h>
#include <unistd.h>

#include "system/standard_error.hpp"

namespace qvr::system {

bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

std::size_t standard_error_columns()
{
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0)
        return 0;
    return size.ws_col;
}

// An interrupted write is tried again and a partial one goes on from the first unwritten byte; any
// other failure drops the rest.
void write_standard_error(std::string_view bytes) noexcept
{
    while (!bytes.empty()) {
        const ssize_t written = write(STDERR_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace qvr::system
