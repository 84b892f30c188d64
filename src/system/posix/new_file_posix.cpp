/*
 * Looks whether a name is unused, and writes a whole new file or removes it again on failure.
 * name_is_free only looks; the exclusive open in write_new_file decides, so a name taken in
 * between is refused, not overwritten.
 */
#include "system/new_file.hpp"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/error_words.hpp"

namespace qvr::system {

// lstat looks at a link itself, so a dangling link counts as taken, as does any failure but
// ENOENT.
bool name_is_free(std::string_view path)
{
    struct stat info {};
    return ::lstat(std::string(path).c_str(), &info) != 0 && errno == ENOENT;
}

std::string write_new_file(std::string_view path, std::string_view bytes)
{
    const std::string name(path);
    // O_EXCL with O_CREAT fails on any name that exists, a symbolic link
    // included, and follows none.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return error_words(errno);
    std::string error;
    for (std::size_t done = 0; done < bytes.size() && error.empty();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO stands in and the loop can't spin.
        if (wrote <= 0)
            error = error_words(wrote < 0 ? errno : EIO);
        else
            done += static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0 && error.empty() && errno != EINTR)
        error = error_words(errno);
    if (!error.empty())
        ::unlink(name.c_str());
    return error;
}

} // namespace qvr::system
