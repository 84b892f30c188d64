#include "cache/kept_row.hpp"

#include <zlib.h>

#include <algorithm>

#include "cache/fact_store.hpp"

namespace qvr::cache {

namespace {

std::int64_t as_column(std::uint64_t value) { return static_cast<std::int64_t>(value); }

// The CRC-32 carried on over bytes, or over a number's eight bytes, low first.
uLong add_bytes(uLong crc, std::string_view bytes)
{
    return crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

uLong add_number(uLong crc, std::int64_t number)
{
    unsigned char bytes[8];
    auto bits = static_cast<std::uint64_t>(number);
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(bits & 0xFF);
        bits >>= 8;
    }
    return crc32_z(crc, bytes, sizeof bytes);
}

} // namespace

std::int64_t check_of(std::string_view path, const FileStamp& stamp, std::int64_t read_at, bool verified,
                      std::string_view value)
{
    uLong crc = add_number(crc32_z(0, nullptr, 0), static_cast<std::int64_t>(path.size()));
    crc = add_bytes(crc, path);
    for (const std::int64_t number :
         {as_column(stamp.device), as_column(stamp.inode), as_column(stamp.size), stamp.modified, stamp.changed,
          read_at, std::int64_t{verified ? 1 : 0}, static_cast<std::int64_t>(value.size())})
        crc = add_number(crc, number);
    return static_cast<std::int64_t>(add_bytes(crc, value));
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
