// POSIX files: open, fstat, pread for regular files, read for the rest.
#include "system/error_words.hpp"
#include "system/file_source.hpp"

#include <cerrno>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/posix/long_path.hpp"

namespace qvr::system {

namespace {

// Serves files and streams over one descriptor: size_ is empty for a stream. Reads at an offset
// use pread, which leaves the descriptor's position alone, while sequential reads move it. Copying
// is deleted because two owning copies would close the same descriptor twice.
class FileSource : public Source {
public:
    FileSource(int fd, bool owned, std::optional<std::uint64_t> size, std::uint64_t base)
        : fd_(fd), owned_(owned), size_(size), base_(base)
    {
    }
    ~FileSource() override
    {
        if (owned_)
            ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::optional<std::uint64_t> size() const override { return size_; }

private:
    std::size_t do_read_at(std::uint64_t offset, std::span<std::uint8_t> out) override
    {
        std::size_t done = 0;
        // pread may return less than was asked, so the loop goes on until out is full or the file
        // ends. With size 100, offset 60 and room for 50, it returns 40; had the file shrunk to
        // 80, it would throw after 20.
        while (done < out.size()) {
            const ssize_t got =
                ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(base_ + offset + done));
            if (got == 0) {
                // The end came before the size the file had when opened:
                // what was read no longer fits together.
                if (size_ && offset + done < *size_)
                    throw ReadError(shrank_message);
                break;
            }
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                throw ReadError(error_words(errno));
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::size_t do_read(std::span<std::uint8_t> out) override
    {
        // Returns whatever one read delivers, possibly less than out holds; 0 means the end. Only
        // a read interrupted by a signal is repeated.
        for (;;) {
            const ssize_t got = ::read(fd_, out.data(), out.size());
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw ReadError(error_words(errno));
        }
    }

    int fd_;
    bool owned_;
    std::optional<std::uint64_t> size_;
    std::uint64_t base_; // where standard input stood when it was handed over
};

// A NUL inside the name would end it early as a C string, and a different file would be opened.
bool is_usable_name(const std::string& name) { return !name.empty() && name.find('\0') == std::string::npos; }

// Closes what was opened here (standard input stays open) and says why.
OpenedSource failed(int fd, bool owned, std::string error)
{
    if (owned)
        ::close(fd);
    return {nullptr, std::move(error)};
}

OpenedSource opened(int fd, bool standard_input, const struct stat& info)
{
    std::optional<std::uint64_t> size;
    std::uint64_t base = 0;
    if (S_ISREG(info.st_mode)) {
        // Standard input redirected from a file may stand past its start.
        const off_t at = standard_input ? ::lseek(fd, 0, SEEK_CUR) : 0;
        // Standing at 512 in a 4096-byte file gives base 512 and size 3584. If lseek fails or the
        // position is past the end, size stays empty and the input counts as a stream.
        if (at >= 0 && at <= info.st_size) {
            base = static_cast<std::uint64_t>(at);
            size = static_cast<std::uint64_t>(info.st_size) - base;
        }
    }
    return {std::make_unique<FileSource>(fd, !standard_input, size, base), {}};
}

} // namespace

OpenedSource open_source(std::string_view path)
{
    const bool standard_input = path == "-";
    int fd = STDIN_FILENO;
    if (!standard_input) {
        const std::string name(path);
        if (!is_usable_name(name))
            return {nullptr, "no such file or directory"};
        // O_NOCTTY keeps a terminal opened by name from becoming the process's controlling
        // terminal.
        fd = open_long_path(name, O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return {nullptr, error_words(errno)};
    }
    struct stat info {};
    // Asking the open descriptor, not the name, makes the answer hold for the very file that will
    // be read.
    if (::fstat(fd, &info) != 0)
        return failed(fd, !standard_input, error_words(errno));
    if (S_ISDIR(info.st_mode))
        return failed(fd, !standard_input, "is a directory");
    return opened(fd, standard_input, info);
}

OpenedSource open_regular_source(std::string_view path)
{
    const std::string name(path);
    if (!is_usable_name(name))
        return {nullptr, "no such file or directory"};
    // Without O_NONBLOCK, a FIFO now in the file's place would hold the
    // open until a writer came, which may be never.
    const int fd = open_long_path(name, O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {nullptr, error_words(errno)};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return failed(fd, true, error_words(errno));
    if (S_ISDIR(info.st_mode))
        return failed(fd, true, "is a directory");
    if (!S_ISREG(info.st_mode))
        return failed(fd, true, "not a regular file any more");
    // O_NONBLOCK was needed only for the open; it alone is cleared, and the other flags stay as
    // they were.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failed(fd, true, error_words(errno));
    return opened(fd, false, info);
}

bool names_existing_file(std::string_view path)
{
    const std::string name(path);
    struct stat info {};
    // stat follows symbolic links, so a dangling one counts as not there.
    return is_usable_name(name) && ::stat(name.c_str(), &info) == 0;
}

} // namespace qvr::system
