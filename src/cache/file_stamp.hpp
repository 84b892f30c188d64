#pragma once
// What tells a file unchanged without opening it: which file it is, its
// size and both of its times. A cached entry holds only for the same stamp.

#include <cstdint>
#include <optional>
#include <string>

namespace qvr::cache {

struct FileStamp {
    std::uint64_t device = 0;  // POSIX st_dev; Windows the volume's serial number
    std::uint64_t inode = 0;   // POSIX st_ino; Windows the file index
    std::uint64_t size = 0;    // bytes
    std::int64_t modified = 0; // nanoseconds since 1970
    std::int64_t changed = 0;  // status change (POSIX ctime, Windows ChangeTime), nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file, following symbolic links; nullopt for
// anything else or when it cannot be examined. Never opens the file's data.
std::optional<FileStamp> stamp_of(const std::string& path);

} // namespace qvr::cache
