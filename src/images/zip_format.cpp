/*
 * Walks the id/length records of a zip extra field until it meets the ZIP64 one, then copies its
 * 64-bit values over those fields of the entry that hold the all-ones marker.
 */
#include "images/zip_format.hpp"

namespace qvr::images {

bool apply_zip64_extra(std::string_view extra, ZipEntry& entry, bool has_offset)
{
    constexpr std::uint32_t all_ones = 0xFFFFFFFF;
    const bool wants_size = entry.size == all_ones;
    const bool wants_compressed = entry.compressed_size == all_ones;
    const bool wants_offset = has_offset && entry.local_offset == all_ones;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(extra.data());
    std::size_t at = 0;
    // at never passes extra.size(), so the subtraction cannot wrap; fewer than four bytes left
    // cannot hold a record header and end the walk.
    while (extra.size() - at >= 4) {
        const std::uint16_t id = load_le16(bytes + at);
        const std::uint16_t length = load_le16(bytes + at + 2);
        at += 4;
        if (length > extra.size() - at)
            return false;
        if (id == 0x0001) {
            // With size and local_offset all ones but compressed_size not, needed is 16: bytes 0-7
            // become size and bytes 8-15 local_offset. Checking the length before the first store
            // leaves the entry untouched on failure.
            const std::size_t needed = 8u * (wants_size + wants_compressed + wants_offset);
            if (length < needed)
                return false;
            std::size_t field = at;
            const auto next = [&] {
                const std::uint64_t value = load_le64(bytes + field);
                field += 8;
                return value;
            };
            if (wants_size)
                entry.size = next();
            if (wants_compressed)
                entry.compressed_size = next();
            if (wants_offset)
                entry.local_offset = next();
            entry.zip64 = true;
            return true;
        }
        at += length;
    }
    return false;
}

} // namespace qvr::images
