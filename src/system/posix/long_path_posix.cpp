/*
 * Opens a path with one plain open, and goes on to steps only when the system answers
 * ENAMETOOLONG. The steps cut the path at slashes, open each leading piece as a folder relative to
 * the one before, and open what remains with the caller's flags.
 */
#include "system/posix/long_path.hpp"

#include <cerrno>
#include <climits>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace qvr::system {

namespace {

// Pieces well under PATH_MAX, so each one is taken whole.
constexpr std::size_t path_step = PATH_MAX / 2;

void close_base(int base)
{
    if (base != AT_FDCWD)
        ::close(base);
}

int open_in_steps(std::string_view path, int flags)
{
    int base = AT_FDCWD;
    while (path.size() > path_step) {
        const std::size_t cut = path.rfind('/', path_step);
        // With no slash in reach, a single name is longer than a piece may be; a cut at 0 would
        // leave an empty piece.
        if (cut == std::string_view::npos || cut == 0) {
            close_base(base);
            errno = ENAMETOOLONG;
            return -1;
        }
        const std::string piece(path.substr(0, cut));
        const int next = ::openat(base, piece.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const int saved = errno;
        // The next folder no longer needs the old one. errno was saved first, since close may
        // change it.
        close_base(base);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        base = next;
        path.remove_prefix(cut + 1);
    }
    const std::string rest(path);
    int fd = -1;
    do {
        fd = ::openat(base, rest.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    const int saved = errno;
    close_base(base);
    errno = saved;
    return fd;
}

} // namespace

int open_long_path(std::string_view path, int flags)
{
    const std::string whole(path);
    int fd = -1;
    do {
        fd = ::open(whole.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 || errno != ENAMETOOLONG)
        return fd;
    return open_in_steps(path, flags);
}

} // namespace qvr::system
