#include "cache/kept_row.hpp"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "cache/fact_store.hpp"

namespace qvr::cache {

namespace {

std::int64_t as_column(std::uint64_t value) { return static_cast<std::int64_t>(value); }

void put_number(std::string& out, std::int64_t number)
{
    auto bits = static_cast<std::uint64_t>(number);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        out.push_back(static_cast<char>(bits & 0xFF));
}

} // namespace

std::int64_t check_of(std::string_view path, const FileStamp& stamp, std::int64_t read_at, bool verified,
                      std::string_view value)
{
    std::string row;
    row.reserve(path.size() + value.size() + 80);
    put_number(row, static_cast<std::int64_t>(path.size()));
    row.append(path);
    for (const std::int64_t number :
         {as_column(stamp.device), as_column(stamp.inode), as_column(stamp.size), stamp.modified, stamp.changed,
          read_at, std::int64_t{verified ? 1 : 0}, static_cast<std::int64_t>(value.size())})
        put_number(row, number);
    row.append(value);
    return static_cast<std::int64_t>(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(row.data()), row.size()));
}

bool is_whole(const KeptRow& row)
{
    return (row.verified == 0 || row.verified == 1) && row.value.size() <= largest_value &&
           row.check == check_of(row.path, row.stamp, row.read_at, row.verified == 1, row.value);
}

bool holds_for(const KeptRow& row, const FileStamp& stamp, bool verified)
{
    // The racily clean rule: a change in the same tick as the read leaves
    // the times as they were, so only times older than the read by more
    // than a tick vouch for the kept facts.
    const std::int64_t latest_time = std::max(stamp.modified, stamp.changed);
    return row.stamp == stamp && (row.verified == 1 || !verified) &&
           latest_time < row.read_at - timestamp_granularity_ns;
}

} // namespace qvr::cache
