#pragma once
// Identifying the images in a zip archive read as a stream, through its
// local headers alone: the directory at its end comes too late to use.

#include <optional>
#include <string_view>

#include "images/cursor.hpp"
#include "images/digests.hpp"
#include "images/report.hpp"
#include "images/work_buffer.hpp"

namespace qvr::images {

// cursor stands at the first local header. Adds one report per image
// member (or per member that could not be read) to report.images and the
// inflated count to report.bytes_inflated. Throws ArchiveFault when the
// archive as a whole cannot be read.
void identify_streamed_zip(Cursor& cursor, std::string_view archive_name, WorkBuffer& work,
                           const std::optional<DigestRequest>& digests, FileReport& report);

} // namespace qvr::images
