/*
 * Walks a zip archive from front to back through one cursor that cannot go back. Each round peeks
 * at a signature, reads the local header and identifies the member, which must leave the cursor
 * exactly at the next header. A MemberFault becomes a report, and the walk goes on if the member's
 * size was known; an ArchiveFault passes through to the caller and ends it.
 */
#include "images/zip_stream.hpp"

#include <array>

#include "images/identify.hpp"
#include "images/member_image.hpp"
#include "images/member_reader.hpp"
#include "images/zip_format.hpp"
#include "system/escape.hpp"

namespace qvr::images {

namespace {

[[noreturn]] void stream_truncated() { throw ArchiveFault(FileOutcome::damaged, "damaged archive: truncated"); }

ZipEntry read_streamed_header(Cursor& cursor)
{
    LocalHeader header = read_local_header(cursor);
    switch (header.status) {
    case LocalHeader::Status::read: break;
    case LocalHeader::Status::truncated: stream_truncated();
    case LocalHeader::Status::bad_signature:
        throw ArchiveFault(FileOutcome::damaged, "damaged archive: bad local header");
    // Without its sizes the member can be neither read nor stepped over, so the whole archive
    // fails. The seekable reader accepts this status because it has the sizes from the directory.
    case LocalHeader::Status::bad_zip64:
        throw ArchiveFault(FileOutcome::damaged,
                           "damaged archive: bad local header for member " + system::escape_text(header.entry.name));
    }
    return std::move(header.entry);
}

// The sizes and CRC-32 after a streamed member's data.
void read_data_descriptor(Cursor& cursor, ZipEntry& entry)
{
    // The signature before the descriptor is optional. Peeking leaves the bytes in place, so when
    // it is absent they are read again as the CRC-32.
    const auto head = cursor.peek(4);
    if (head.size() >= 4 && load_le32(head.data()) == data_descriptor_signature)
        cursor.consume(4);
    std::array<std::uint8_t, 20> fields{};
    // A 4-byte CRC-32 and two sizes: 4 + 8 + 8 = 20 bytes with 64-bit sizes, 4 + 4 + 4 = 12
    // otherwise.
    const std::size_t length = entry.zip64 ? 20 : 12;
    if (!cursor.read_exact(std::span(fields).first(length)))
        stream_truncated();
    entry.crc = load_le32(fields.data());
    entry.compressed_size = entry.zip64 ? load_le64(&fields[4]) : load_le32(&fields[4]);
    entry.size = entry.zip64 ? load_le64(&fields[12]) : load_le32(&fields[8]);
}

// A member the stream can step over is passed when it cannot be read; one
// of unknown size leaves the caller nowhere to go on from.
void check_streamable(Cursor& cursor, const ZipEntry& entry)
{
    try {
        check_readable(entry);
        // Deflated data marks its own end, but stored data does not, so nothing tells where the
        // descriptor begins.
        if (!entry.sizes_known && entry.method == method_stored)
            throw MemberFault(ImageFault::unsupported_member,
                              "stored member of unknown size: a stream cannot be read past it");
        if (entry.sizes_known && entry.method == method_stored && entry.compressed_size != entry.size)
            throw damaged_member("bad sizes");
    } catch (const MemberFault&) {
        // The skip comes before the rethrow: the caller's loop goes straight on to the next
        // signature after a sized member's fault.
        if (entry.sizes_known && !cursor.skip(entry.compressed_size))
            stream_truncated();
        throw;
    }
}

void identify_streamed_member(Cursor& cursor, ZipEntry& entry, const MemberContext& context, FileReport& report)
{
    check_streamable(cursor, entry);
    // Without a known size the reader gets no limit, and the end of the deflated data has to be
    // found by inflating it.
    MemberReader reader(cursor, entry.method == method_deflated,
                        entry.sizes_known ? std::optional(entry.compressed_size) : std::nullopt);
    const InflatedCount count(reader, report);
    std::optional<ImageReport> image;
    if (entry.sizes_known) {
        // Whatever happens to this member, the stream must reach the next one.
        try {
            if (entry.size != 0 || entry.compressed_size != 0)
                image = read_sized_member(reader, entry, context);
        } catch (const MemberFault&) {
            reader.finish(context.work.discard(), largest_stream);
            throw;
        }
        // Stands outside the try block, so a MemberFault thrown from here does not run finish a
        // second time.
        reader.finish(context.work.discard(), largest_stream);
    } else {
        // The descriptor is read from the same cursor as the data, so the callback may run only
        // once the data has been used up.
        image = read_unsized_member(reader, entry, context,
                                    [&cursor](ZipEntry& described) { read_data_descriptor(cursor, described); });
    }
    if (image)
        report.images.push_back(std::move(*image));
}

} // namespace

void identify_streamed_zip(Cursor& cursor, std::string_view archive_name, WorkBuffer& work,
                           const std::optional<DigestRequest>& digests, FileReport& report)
{
    const MemberContext context{report, archive_name, work, digests};
    for (;;) {
        // A whole archive reaches a directory signature before its bytes run out, so fewer than 4
        // bytes here mean that it was cut off. An archive without members starts with the end
        // record and returns at once with no reports.
        const auto head = cursor.peek(4);
        if (head.size() < 4)
            stream_truncated();
        const std::uint32_t signature = load_le32(head.data());
        // The directory after the last member says nothing the local headers
        // did not: the stream is read no further.
        if (signature == central_header_signature || signature == end_of_directory_signature ||
            signature == zip64_end_of_directory_signature)
            return;
        ZipEntry entry = read_streamed_header(cursor);
        // Kept from before the call, which takes the entry by reference and may change it.
        const bool sized = entry.sizes_known;
        try {
            identify_streamed_member(cursor, entry, context, report);
        } catch (const MemberFault& fault) {
            report.images.push_back(member_fault_report(report, entry, fault));
            // Where a member of unknown size ends is lost with its data.
            if (!sized)
                return;
        }
    }
}

} // namespace qvr::images
