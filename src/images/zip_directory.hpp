#pragma once
// The central directory of a seekable zip archive, every length and offset
// in it checked against the file.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "images/zip_format.hpp"
#include "system/source.hpp"

namespace qvr::images {

struct ZipDirectory {
    std::vector<ZipEntry> entries; // in directory order
    std::uint64_t data_end = 0;    // members lie before this offset (the directory's start)
};

// nullopt when the input has no end-of-directory record in its last 64 KiB
// (no zip archive). scratch: at least 64 KiB + 22 bytes. Throws ArchiveFault
// for a directory that is damaged or that this reader cannot read.
std::optional<ZipDirectory> read_zip_directory(system::Source& source, std::span<std::uint8_t> scratch);

} // namespace qvr::images
