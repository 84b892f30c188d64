#pragma once
// The parts of a path as the platform splits them: "/" on POSIX; "\", "/"
// and a drive's ":" on Windows. The separators are one file per platform.

#include <string_view>

namespace qvr::system {

// Every character that ends a folder's name in a path.
std::string_view path_separators();

// The separator a path built by the program puts between its parts.
char native_separator();

// The file's own name: what follows the last separator.
std::string_view last_path_part(std::string_view path);

// The folder part, its separator kept ("games/" of "games/a.zip"); empty
// for a bare name, so that a name joined to it stays in the same folder.
std::string_view folder_part(std::string_view path);

} // namespace qvr::system
