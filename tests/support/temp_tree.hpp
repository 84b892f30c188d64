#pragma once
// A folder tree made by a test in a fresh temporary folder and removed with
// everything in it when the test ends.

#include <string>
#include <string_view>

namespace qvr::test {

class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The tree's root, and a path under it.
    const std::string& root() const { return root_; }
    std::string path(std::string_view relative) const;

    // Each makes its path under the root; the parent folders must exist.
    void file(std::string_view relative, std::string_view content = "") const;
    void folder(std::string_view relative) const;
    void symlink(std::string_view target, std::string_view relative) const;
    void fifo(std::string_view relative) const;

private:
    std::string root_;
};

// The whole content of a file; fails the test when it cannot be read.
std::string read_whole(const std::string& path);

} // namespace qvr::test
