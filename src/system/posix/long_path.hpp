#pragma once
// Opening a path longer than the system takes in one call (PATH_MAX): a
// tree 1,000 levels deep has such paths, and both the walk and the reader
// must reach the files in it.

#include <string_view>

namespace qvr::system {

// open(path, flags), and where the path is too long for that, the same by
// walking it in pieces, each relative to the folder the last one opened;
// never more than two descriptors at once. -1 with errno on failure.
int open_long_path(std::string_view path, int flags);

} // namespace qvr::system
