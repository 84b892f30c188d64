#pragma once
// What the walk needs of the operating system; one implementation per
// platform (posix/walk_posix.cpp).

#include <cstdint>
#include <string>
#include <vector>

namespace qvr::walk_platform {

enum class EntryKind {
    file,   // a regular file
    folder, // a directory
    other,  // a symbolic link under a folder, a FIFO, socket or device
};

// A regular file's times as its stat gave them, in nanoseconds since 1970,
// so the cache need not ask again; known is false where the walk has none.
struct FileTimes {
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool known = false;
};

// Tells one file from another, whatever name reaches it.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};

struct PathInfo {
    EntryKind kind = EntryKind::other;
    FileId id;
    std::uint64_t size = 0; // a regular file's, in bytes
    FileTimes times;
    std::string error; // empty when the path could be examined
};

struct FolderEntry {
    std::string name; // raw bytes
    EntryKind kind;
    FileId id;
    std::uint64_t size = 0; // a regular file's, in bytes
    FileTimes times{};
};

struct FolderListing {
    FileId id;
    std::vector<FolderEntry> entries; // in the order the system gives
    std::string error;                // empty when the folder was read whole
};

// What a path names, following symbolic links.
PathInfo inspect_path(const std::string& path);

// The entries of a folder, "." and ".." left out, symbolic links not
// followed. With follow_link the path itself may be a symbolic link to a
// folder. Holds at most two descriptors, and only while it runs.
FolderListing list_folder(const std::string& path, bool follow_link);

} // namespace qvr::walk_platform
