#pragma once
// A folder tree made by a test in a fresh temporary folder and removed with
// everything in it when the test ends. Paths are UTF-8 and use the
// platform's separator, as a user's would.

#include <filesystem>
#include <string>
#include <string_view>

namespace qvr::test {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The tree's root, and a path under it ("a/b" for a/b on every platform).
    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const;

    // Each makes its path under the root; the parent folders must exist.
    void file(std::string_view relative, std::string_view content = "") const;
    void folder(std::string_view relative) const;
    // Platform's own: symbolic links and FIFOs (see support/platform.hpp).
    void symlink(std::string_view target, std::string_view relative) const;
    void fifo(std::string_view relative) const;

private:
    std::string root_;
};

// A UTF-8 path as the file system library's path, so that names beyond
// ASCII mean the same file on every platform.
std::filesystem::path file_path(std::string_view utf8);

// The whole content of a file; fails the test when it cannot be read.
std::string read_whole(const std::string& path);

// Where a symbolic link points, as written; empty when it is none.
std::string link_target(const std::string& path);

// The tree's root folder, made fresh under the system's temporary folder,
// and its removal; one pair per platform.
std::string make_temporary_root();
bool remove_tree(const std::string& root);

} // namespace qvr::test
