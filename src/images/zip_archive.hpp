#pragma once
// Identifying the images in a seekable zip archive through its central
// directory: each member's local header is checked against its entry.

#include <optional>
#include <string_view>

#include "images/digests.hpp"
#include "images/report.hpp"
#include "images/work_buffer.hpp"
#include "images/zip_directory.hpp"
#include "system/source.hpp"

namespace qvr::images {

// Adds one report per image member (or per member that could not be read)
// to report.images and the inflated count to report.bytes_inflated.
// archive_name: the name to hold against release zipnames, empty for none.
// Throws ArchiveFault when the archive as a whole cannot be read.
void identify_zip_members(system::Source& source, const ZipDirectory& directory, std::string_view archive_name,
                          WorkBuffer& work, const std::optional<DigestRequest>& digests, FileReport& report);

} // namespace qvr::images
