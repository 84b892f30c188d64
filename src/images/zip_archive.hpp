#pragma once
// Identifying the images in a zip archive: through its central directory
// when the input is seekable, through its local headers when it is a stream.

#include <string_view>

#include "images/cursor.hpp"
#include "images/report.hpp"
#include "images/work_buffer.hpp"
#include "images/zip_directory.hpp"

namespace qvr::images {

// Both add one report per image member (or per member that could not be
// read) to report.images and the inflated count to report.bytes_inflated.
// archive_name: the name to hold against release zipnames, empty for none.
// They throw ArchiveFault when the archive as a whole cannot be read.
void identify_zip_members(system::Source& source, const ZipDirectory& directory, std::string_view archive_name,
                          WorkBuffer& work, FileReport& report);

// cursor stands at the first local header of a stream.
void identify_streamed_zip(Cursor& cursor, std::string_view archive_name, WorkBuffer& work, FileReport& report);

} // namespace qvr::images
