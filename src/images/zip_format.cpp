/*
 * Decodes local headers and ZIP64 extra fields into ZipEntry values. The 32-bit fields must be
 * loaded into the entry before apply_zip64_extra runs, because their all-ones values tell it which
 * 64-bit values to take. Bad input comes back as a status or false and not as an exception, so
 * each caller decides whether it costs one member or the whole archive.
 */
#include "images/zip_format.hpp"

#include <array>

namespace qvr::images {

namespace {

constexpr std::uint32_t all_ones = 0xFFFFFFFF;
constexpr std::uint16_t zip64_extra_id = 0x0001;

// The data of the ZIP64 field in extra; nullopt when there is none or the
// fields' lengths run past the end.
std::optional<std::string_view> find_zip64_extra(std::string_view extra)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(extra.data());
    std::size_t at = 0;
    // at never passes the end, so the subtraction cannot wrap. One to three bytes left over are
    // too short for a field's head and are ignored.
    while (extra.size() - at >= 4) {
        const std::uint16_t id = load_le16(bytes + at);
        const std::uint16_t length = load_le16(bytes + at + 2);
        at += 4;
        if (length > extra.size() - at)
            return std::nullopt;
        if (id == zip64_extra_id)
            return extra.substr(at, length);
        at += length;
    }
    return std::nullopt;
}

} // namespace

bool apply_zip64_extra(std::string_view extra, ZipEntry& entry, Zip64Record record)
{
    const auto field = find_zip64_extra(extra);
    if (!field)
        return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(field->data());
    const bool wants_size = entry.size == all_ones;
    const bool wants_compressed = entry.compressed_size == all_ones;
    // A local header has no offset field, so its entry's offset is never taken from here.
    const bool wants_offset = record == Zip64Record::central_header && entry.local_offset == all_ones;
    // A local header's field has both sizes in their places; one from a
    // writer that puts in only what it needs is read as the directory's is.
    const bool fixed_places = record == Zip64Record::local_header && field->size() >= 16;
    std::size_t end = 0;
    // Gives a value its place and moves on by 8 bytes only if the field holds it. If just the
    // compressed size is wanted, it is at 0 in a directory's field, but at 8 in a local header's
    // field of 16 bytes, where the plain size keeps its place.
    const auto place = [&end](bool wanted, bool kept) {
        const std::size_t at = end;
        if (wanted || kept)
            end += 8;
        return at;
    };
    const std::size_t size_at = place(wants_size, fixed_places);
    const std::size_t compressed_at = place(wants_compressed, fixed_places);
    const std::size_t offset_at = place(wants_offset, false);
    // Tested before anything is assigned, so a field that is too short leaves the entry as it was.
    if (field->size() < end)
        return false;
    if (wants_size)
        entry.size = load_le64(bytes + size_at);
    if (wants_compressed)
        entry.compressed_size = load_le64(bytes + compressed_at);
    if (wants_offset)
        entry.local_offset = load_le64(bytes + offset_at);
    entry.zip64 = true;
    return true;
}

LocalHeader read_local_header(Cursor& cursor)
{
    LocalHeader header;
    std::array<std::uint8_t, local_header_size> fixed{};
    if (!cursor.read_exact(fixed)) {
        header.status = LocalHeader::Status::truncated;
        return header;
    }
    if (load_le32(fixed.data()) != local_header_signature) {
        header.status = LocalHeader::Status::bad_signature;
        return header;
    }
    ZipEntry& entry = header.entry;
    entry.flags = load_le16(&fixed[6]);
    entry.method = load_le16(&fixed[8]);
    entry.crc = load_le32(&fixed[14]);
    entry.compressed_size = load_le32(&fixed[18]);
    entry.size = load_le32(&fixed[22]);
    entry.name.resize(load_le16(&fixed[26]));
    std::string extra(load_le16(&fixed[28]), '\0');
    if (!cursor.read_exact({reinterpret_cast<std::uint8_t*>(entry.name.data()), entry.name.size()}) ||
        !cursor.read_exact({reinterpret_cast<std::uint8_t*>(extra.data()), extra.size()})) {
        // The name may be only partly filled at this point.
        header.status = LocalHeader::Status::truncated;
        return header;
    }
    // On failure the sizes stay all ones, but the name, flags and method are good to use.
    if ((entry.size == all_ones || entry.compressed_size == all_ones) &&
        !apply_zip64_extra(extra, entry, Zip64Record::local_header))
        header.status = LocalHeader::Status::bad_zip64;
    if (entry.flags & flag_data_descriptor) {
        // The sizes follow the data, 64-bit when the header has a ZIP64 field.
        entry.sizes_known = false;
        // A streamed header often has zeros for its sizes, which ask for no ZIP64 values, so the
        // presence of the field alone decides the descriptor's width.
        entry.zip64 = find_zip64_extra(extra).has_value();
    }
    return header;
}

} // namespace qvr::images
