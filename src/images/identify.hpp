#pragma once
// Identifying a file: a cartridge image in any byte order, or a zip archive
// of them. Reads the header, the boot code and the checked megabyte of each
// image, and more of it only for its digests, into the caller's WorkBuffer.

#include <optional>
#include <string_view>

#include "images/digests.hpp"
#include "images/report.hpp"
#include "images/work_buffer.hpp"
#include "system/source.hpp"

namespace qvr::images {

// digests: nullopt reads each image no further than its checked megabyte;
// a request also gives each image report its digests (images/digests.hpp),
// reading bare images whole and inflating zip members whole in one pass
// through fixed buffers, except a big-endian member without verify or
// sha256, whose directory gives its digest.

// Standard input for "-".
FileReport identify_file(std::string_view path, WorkBuffer& work,
                         const std::optional<DigestRequest>& digests = std::nullopt);

// A file the caller found to be regular and seen_size bytes long, opened
// by system::open_regular_source: a FIFO put in its place since is an
// error, not a wait for its writer, and so is a file now shorter than it
// was seen, emptied or cut, since what it held is no longer there to judge.
FileReport identify_regular_file(std::string_view path, std::uint64_t seen_size, WorkBuffer& work,
                                 const std::optional<DigestRequest>& digests = std::nullopt);

// name is what the reports call the file; an archive's image is "renamed"
// against the last part of it, except for "-" (standard input has no name).
FileReport identify_source(system::Source& source, std::string_view name, WorkBuffer& work,
                           const std::optional<DigestRequest>& digests = std::nullopt);

// A stream longer than this is no image, whatever its first bytes.
inline constexpr std::uint64_t largest_stream = std::uint64_t{1} << 30;

} // namespace qvr::images
