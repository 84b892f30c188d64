#pragma once
// Opening a named file, or "-" for standard input, as a Source. Regular
// files are seekable; pipes, FIFOs, terminals and devices are streams. The
// platform's part lives in one file per platform (file_source_posix.cpp).

#include <memory>
#include <string>
#include <string_view>

#include "system/source.hpp"

namespace qvr::system {

struct OpenedSource {
    std::unique_ptr<Source> source; // null when the file could not be opened
    std::string error;              // "no such file or directory", "is a directory", ...
};

OpenedSource open_source(std::string_view path);

// A file the caller found to be regular (a folder's entry, say): whatever
// now stands in its place, a FIFO or a device, is not read and never
// waited on: "not a regular file any more". "-" is a file of that name.
OpenedSource open_regular_source(std::string_view path);

// Whether something of that name is there (a file, folder, FIFO, device),
// without opening it: a FIFO would wait for its writer.
bool names_existing_file(std::string_view path);

} // namespace qvr::system
