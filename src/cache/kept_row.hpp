#pragma once
// One row of the store as it was read, and the two rules every lookup
// applies to it: whether the row is whole (our own check, since SQLite finds
// a damaged page, not a damaged value) and whether it holds for the file as
// it is now.

#include <cstdint>
#include <string_view>

#include "cache/file_stamp.hpp"

namespace qvr::cache {

struct KeptRow {
    std::string_view path;
    FileStamp stamp;
    std::int64_t read_at = 0;
    std::int64_t verified = 0; // 0 or 1 in a whole row
    std::int64_t used_day = 0;
    std::string_view value;
    std::int64_t check = 0;
    bool whole = false; // found whole already, as it was read
};

// The check a row is written with: one CRC-32 over its fields laid end to
// end, each length first.
std::int64_t check_of(std::string_view path, const FileStamp& stamp, std::int64_t read_at, bool verified,
                      std::string_view value);

// Whether the row is as it was written.
bool is_whole(const KeptRow& row);

// Whether a whole row answers a lookup of the file with this stamp now:
// the same stamp, verified when that is asked, and times older than the
// read by more than a tick.
bool holds_for(const KeptRow& row, const FileStamp& stamp, bool verified);

} // namespace qvr::cache
