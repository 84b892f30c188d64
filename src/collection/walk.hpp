#pragma once
// The walk of a collection: every regular file under the PATHs a user gave,
// each once, in an order that does not depend on the file system.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// How a listed file is read.
enum class ReadAs {
    // A regular file: one that is no longer regular, or is shorter than the
    // walk saw it, is an error, and nothing waits on it.
    regular,
    // A PATH the user named that is no regular file or folder (a FIFO, a
    // device, "-" for standard input): read as identify reads it.
    named,
};

// What the walk saw of a file, to hold the file to when it is read.
struct ListedFile {
    std::uint64_t size = 0; // bytes; 0 for a named stream
    ReadAs read_as = ReadAs::regular;
    // The rest of the walk's stat, where the platform's walk keeps it: what
    // the cache holds the file to, so it need not examine it again.
    bool stamped = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
};

// Paths kept as raw bytes in one buffer rather than a string each, so that
// a large tree's list holds little more than the bytes of its names.
class PathList {
public:
    void push_back(std::string_view path, ListedFile listed = {});
    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // The path's bytes; the byte after the view is a NUL.
    std::string_view operator[](std::size_t index) const;
    const char* c_str(std::size_t index) const { return bytes_.data() + starts_[index]; }
    const ListedFile& listed(std::size_t index) const { return listed_[index]; }

private:
    std::string bytes_; // each path followed by a NUL
    std::vector<std::size_t> starts_;
    std::vector<ListedFile> listed_;
};

// A PATH or folder that could not be walked.
struct WalkError {
    std::string path;    // raw bytes, escaped only when shown
    std::string message; // "permission denied", "no such file or directory"
    // How many files the walk had listed when this happened, so a report
    // can show files and errors in one walk order.
    std::size_t files_before;
};

struct WalkResult {
    PathList files;
    std::vector<WalkError> errors;
};

// Told, on the walk's thread, of the files listed so far: before each
// PATH and each folder is listed, and once at the end, so that a caller can start on the
// files while the walk goes on. Returning false stops the walk: its result
// then holds what was listed until then.
using WalkObserver = std::function<bool(const PathList& listed)>;

// Lists the regular files of each PATH in the order given; a folder's
// entries in the byte order of their names, a subfolder's files at its
// place. A PATH that is a symbolic link is followed; a PATH that is a FIFO
// or a device, or "-", is listed to be read as named; under a folder,
// symbolic links, FIFOs, sockets and devices are passed over. A file or
// folder reached twice (the same PATH twice, a PATH inside another) is
// listed once. No recursion and one open folder at a time, whatever the
// depth.
WalkResult walk_paths(std::span<const std::string> paths, const WalkObserver& observer = {});

} // namespace qvr
