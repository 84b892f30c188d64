#include "images/zip_archive.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include <zlib.h>

#include "images/identify.hpp"
#include "images/image_report.hpp"
#include "images/member_reader.hpp"
#include "system/escape.hpp"

namespace qvr::images {

namespace {

// Enough of a member to see whether it is an image, without inflating a
// megabyte of one that is not.
constexpr std::size_t probe_size = 4096;

MemberFault damaged(const std::string& what, const ZipEntry& entry)
{
    return MemberFault(ImageFault::damaged_member, "damaged archive: " + what + " " + system::escape_text(entry.name));
}

void check_readable(const ZipEntry& entry)
{
    if (entry.flags & flag_encrypted)
        throw MemberFault(ImageFault::encrypted_member, "encrypted member " + system::escape_text(entry.name));
    if (entry.method != method_stored && entry.method != method_deflated)
        throw MemberFault(ImageFault::unsupported_member, "unsupported compression method " +
                                                              std::to_string(entry.method) + " in member " +
                                                              system::escape_text(entry.name));
}

// The start of one member, read into the image buffer.
struct MemberStart {
    bool is_image = false;
    std::size_t length = 0; // bytes in the buffer
};

// Reads the member's first bytes, and when they are an image's, on to the
// end of the checked megabyte or of the member.
MemberStart read_member_start(MemberReader& reader, std::span<std::uint8_t> image)
{
    MemberStart start;
    start.length = reader.fill(image.first(probe_size));
    start.is_image = detect_byte_order(image.first(start.length)).has_value();
    if (start.is_image)
        start.length += reader.fill(image.subspan(start.length));
    return start;
}

// Whether the member's data ended within the buffer: a full buffer may hide
// one more byte.
bool ended_within(MemberReader& reader, const MemberStart& start, std::span<std::uint8_t> image)
{
    if (reader.ended())
        return true;
    if (start.length < image.size())
        return false;
    std::array<std::uint8_t, 1> extra{};
    return reader.read(extra) == 0;
}

// A member read whole is checked against its directory entry; a longer one
// cannot be without inflating all of it (the checksum covers the megabyte).
void check_whole_member(const ZipEntry& entry, std::span<const std::uint8_t> data)
{
    if (data.size() != entry.size)
        throw damaged("size mismatch in member", entry);
    const auto crc = ::crc32(0L, data.data(), static_cast<uInt>(data.size()));
    if (static_cast<std::uint32_t>(crc) != entry.crc)
        throw damaged("CRC-32 mismatch in member", entry);
}

ImageReport fault_report(const FileReport& file, const ZipEntry& entry, const MemberFault& fault)
{
    ImageReport image;
    image.file = file.file;
    image.member = entry.name;
    image.fault = fault.fault;
    image.error = fault.what();
    return image;
}

ImageReport image_report(const FileReport& file, const ZipEntry& entry, std::span<std::uint8_t> head,
                         std::string_view archive_name)
{
    ImageReport image;
    image.file = file.file;
    image.member = entry.name;
    describe_image(image, head, entry.size, archive_name);
    return image;
}

void check_local_header(system::Source& source, const ZipEntry& entry, std::uint64_t data_end,
                        std::uint64_t& data_offset)
{
    std::array<std::uint8_t, local_header_size> fixed{};
    if (source.read_at(entry.local_offset, fixed) != fixed.size() || load_le32(fixed.data()) != local_header_signature)
        throw damaged("bad local header for member", entry);
    const std::uint16_t name_length = load_le16(&fixed[26]);
    const std::uint16_t extra_length = load_le16(&fixed[28]);
    std::string name(name_length, '\0');
    if (load_le16(&fixed[8]) != entry.method ||
        (load_le16(&fixed[6]) & flag_encrypted) != (entry.flags & flag_encrypted) || name_length != entry.name.size() ||
        source.read_at(entry.local_offset + local_header_size,
                       {reinterpret_cast<std::uint8_t*>(name.data()), name.size()}) != name.size() ||
        name != entry.name)
        throw damaged("bad local header for member", entry);
    data_offset = entry.local_offset + local_header_size + name_length + extra_length;
    if (data_offset > data_end || entry.compressed_size > data_end - data_offset)
        throw damaged("truncated member", entry);
}

// The report of a member whose data the reader stands at, or nullopt when
// it is no image. A member whose size is unknown (streamed) is left to the
// caller to check.
std::optional<ImageReport> read_image_member(MemberReader& reader, const ZipEntry& entry, std::span<std::uint8_t> image,
                                             std::string_view archive_name, const FileReport& report)
{
    const MemberStart start = read_member_start(reader, image);
    if (!start.is_image)
        return std::nullopt;
    if (entry.size <= image.size()) {
        if (!ended_within(reader, start, image))
            throw damaged("size mismatch in member", entry);
        check_whole_member(entry, image.first(start.length));
    } else if (ended_within(reader, start, image)) {
        throw damaged("size mismatch in member", entry);
    }
    return image_report(report, entry, image.first(start.length), archive_name);
}

// Counts what the reader inflated, however it stops.
class InflatedCount {
public:
    InflatedCount(const MemberReader& reader, FileReport& report) : reader_(reader), report_(report) {}
    ~InflatedCount() { report_.bytes_inflated += reader_.inflated(); }
    InflatedCount(const InflatedCount&) = delete;
    InflatedCount& operator=(const InflatedCount&) = delete;

private:
    const MemberReader& reader_;
    FileReport& report_;
};

void identify_member(system::Source& source, const ZipEntry& entry, std::uint64_t data_end,
                     std::string_view archive_name, WorkBuffer& work, FileReport& report)
{
    if (entry.size == 0 && entry.compressed_size == 0)
        return; // a folder or an empty file: no image
    check_readable(entry);
    std::uint64_t data_offset = 0;
    check_local_header(source, entry, data_end, data_offset);
    if (entry.method == method_stored && entry.compressed_size != entry.size)
        throw damaged("bad sizes for member", entry);

    Cursor cursor(source, work.input(), data_offset);
    MemberReader reader(cursor, entry.method == method_deflated, entry.compressed_size,
                        system::escape_text(entry.name));
    const InflatedCount count(reader, report);
    if (auto image = read_image_member(reader, entry, work.image(), archive_name, report))
        report.images.push_back(std::move(*image));
}

bool has_zip64_extra(std::string_view extra)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(extra.data());
    for (std::size_t at = 0; extra.size() - at >= 4; at += 4 + load_le16(bytes + at + 2)) {
        if (load_le16(bytes + at) == 0x0001)
            return true;
        if (load_le16(bytes + at + 2) > extra.size() - at - 4)
            return false;
    }
    return false;
}

[[noreturn]] void stream_truncated() { throw ArchiveFault(FileOutcome::damaged, "damaged archive: truncated"); }

ZipEntry read_local_header(Cursor& cursor)
{
    std::array<std::uint8_t, local_header_size> fixed{};
    if (!cursor.read_exact(fixed))
        stream_truncated();
    ZipEntry entry;
    entry.flags = load_le16(&fixed[6]);
    entry.method = load_le16(&fixed[8]);
    entry.crc = load_le32(&fixed[14]);
    entry.compressed_size = load_le32(&fixed[18]);
    entry.size = load_le32(&fixed[22]);
    entry.name.resize(load_le16(&fixed[26]));
    std::string extra(load_le16(&fixed[28]), '\0');
    if (!cursor.read_exact({reinterpret_cast<std::uint8_t*>(entry.name.data()), entry.name.size()}) ||
        !cursor.read_exact({reinterpret_cast<std::uint8_t*>(extra.data()), extra.size()}))
        stream_truncated();
    if ((entry.size == 0xFFFFFFFF || entry.compressed_size == 0xFFFFFFFF) && !apply_zip64_extra(extra, entry, false))
        throw ArchiveFault(FileOutcome::damaged,
                           "damaged archive: bad local header for member " + system::escape_text(entry.name));
    if (entry.flags & flag_data_descriptor) {
        // The sizes follow the data, 64-bit when the header has a ZIP64 field.
        entry.sizes_known = false;
        entry.zip64 = has_zip64_extra(extra);
    }
    return entry;
}

// The sizes and CRC-32 after a streamed member's data.
void read_data_descriptor(Cursor& cursor, ZipEntry& entry)
{
    const auto head = cursor.peek(4);
    if (head.size() >= 4 && load_le32(head.data()) == data_descriptor_signature)
        cursor.consume(4);
    std::array<std::uint8_t, 20> fields{};
    const std::size_t length = entry.zip64 ? 20 : 12;
    if (!cursor.read_exact(std::span(fields).first(length)))
        stream_truncated();
    entry.crc = load_le32(fields.data());
    entry.compressed_size = entry.zip64 ? load_le64(&fields[4]) : load_le32(&fields[4]);
    entry.size = entry.zip64 ? load_le64(&fields[12]) : load_le32(&fields[8]);
}

// A streamed member of unknown size: read to its end, then held against
// the descriptor after it.
std::optional<ImageReport> read_unsized_member(Cursor& cursor, MemberReader& reader, ZipEntry& entry, WorkBuffer& work,
                                               std::string_view archive_name, const FileReport& report)
{
    const auto image = work.image();
    const MemberStart start = read_member_start(reader, image);
    const bool whole = ended_within(reader, start, image);
    const std::uint64_t produced = reader.finish(work.discard(), largest_stream);
    read_data_descriptor(cursor, entry);
    if (!start.is_image)
        return std::nullopt;
    if (whole)
        check_whole_member(entry, image.first(start.length));
    else if (produced != entry.size)
        throw damaged("size mismatch in member", entry);
    return image_report(report, entry, image.first(start.length), archive_name);
}

void identify_streamed_member(Cursor& cursor, ZipEntry& entry, std::string_view archive_name, WorkBuffer& work,
                              FileReport& report)
{
    const std::string shown = system::escape_text(entry.name);
    try {
        check_readable(entry);
        if (!entry.sizes_known && entry.method == method_stored)
            throw MemberFault(ImageFault::unsupported_member,
                              "cannot read stored member " + shown + " of unknown size from a stream");
        if (entry.sizes_known && entry.method == method_stored && entry.compressed_size != entry.size)
            throw damaged("bad sizes for member", entry);
    } catch (const MemberFault&) {
        // With its size known the member can be passed over; without, the
        // caller stops here.
        if (entry.sizes_known && !cursor.skip(entry.compressed_size))
            stream_truncated();
        throw;
    }
    MemberReader reader(cursor, entry.method == method_deflated,
                        entry.sizes_known ? std::optional(entry.compressed_size) : std::nullopt, shown);
    const InflatedCount count(reader, report);
    std::optional<ImageReport> image;
    if (entry.sizes_known) {
        // Whatever happens to this member, the stream must reach the next one.
        try {
            if (entry.size != 0 || entry.compressed_size != 0)
                image = read_image_member(reader, entry, work.image(), archive_name, report);
        } catch (const MemberFault&) {
            reader.finish(work.discard(), largest_stream);
            if (entry.flags & flag_data_descriptor)
                read_data_descriptor(cursor, entry);
            throw;
        }
        reader.finish(work.discard(), largest_stream);
        if (entry.flags & flag_data_descriptor) {
            ZipEntry after = entry;
            read_data_descriptor(cursor, after);
        }
    } else {
        image = read_unsized_member(cursor, reader, entry, work, archive_name, report);
    }
    if (image)
        report.images.push_back(std::move(*image));
}

} // namespace

void identify_zip_members(system::Source& source, const ZipDirectory& directory, std::string_view archive_name,
                          WorkBuffer& work, FileReport& report)
{
    for (const ZipEntry& entry : directory.entries) {
        try {
            identify_member(source, entry, directory.data_end, archive_name, work, report);
        } catch (const MemberFault& fault) {
            report.images.push_back(fault_report(report, entry, fault));
        }
    }
}

void identify_streamed_zip(Cursor& cursor, std::string_view archive_name, WorkBuffer& work, FileReport& report)
{
    for (;;) {
        const auto head = cursor.peek(4);
        if (head.size() < 4)
            stream_truncated();
        const std::uint32_t signature = load_le32(head.data());
        // The directory after the last member says nothing the local headers
        // did not: the stream is read no further.
        if (signature == central_header_signature || signature == end_of_directory_signature ||
            signature == zip64_end_of_directory_signature)
            return;
        if (signature != local_header_signature)
            throw ArchiveFault(FileOutcome::damaged, "damaged archive: bad local header");
        ZipEntry entry = read_local_header(cursor);
        const bool sized = entry.sizes_known;
        try {
            identify_streamed_member(cursor, entry, archive_name, work, report);
        } catch (const MemberFault& fault) {
            report.images.push_back(fault_report(report, entry, fault));
            // Where a member of unknown size ends is lost with its data.
            if (!sized)
                return;
        }
    }
}

} // namespace qvr::images
