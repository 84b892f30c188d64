#pragma once
// Identifying a file: a cartridge image in any byte order, or a zip archive
// of them. Reads the header, the boot code and the checked megabyte of each
// image, never more of it, into the caller's WorkBuffer.

#include <string_view>

#include "images/report.hpp"
#include "images/work_buffer.hpp"
#include "system/source.hpp"

namespace qvr::images {

// Standard input for "-".
FileReport identify_file(std::string_view path, WorkBuffer& work);

// A file the caller found to be regular, opened by system::open_regular_source:
// a FIFO put in its place since is an error, not a wait for its writer.
FileReport identify_regular_file(std::string_view path, WorkBuffer& work);

// name is what the reports call the file; an archive's image is "renamed"
// against the last part of it, except for "-" (standard input has no name).
FileReport identify_source(system::Source& source, std::string_view name, WorkBuffer& work);

// A stream longer than this is no image, whatever its first bytes.
inline constexpr std::uint64_t largest_stream = std::uint64_t{1} << 30;

} // namespace qvr::images
