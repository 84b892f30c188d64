#pragma once
// Renaming that never replaces: the system call itself refuses a taken
// name, since checking first and renaming after is a race. One
// implementation per platform (posix/rename_posix.cpp).

#include <string>

namespace qvr {

struct RenameResult {
    std::string error; // empty when renamed: "file exists", "permission denied"
    bool ok() const { return error.empty(); }
};

// Gives the file `from` the name `to`, unless `to` is taken by anything at
// all, a dangling symbolic link included; then both are left as they were.
RenameResult rename_no_replace(const std::string& from, const std::string& to);

} // namespace qvr
