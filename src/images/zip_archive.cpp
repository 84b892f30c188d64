#include "images/zip_archive.hpp"

#include "images/member_image.hpp"
#include "images/member_reader.hpp"
#include "system/escape.hpp"

namespace qvr::images {

namespace {

// The member's local header, which must agree with its entry, leaves the
// cursor at the member's data. The sizes are the directory's: the local
// header's may be left for a descriptor to give.
void check_local_header(Cursor& cursor, const ZipEntry& entry, std::uint64_t data_end)
{
    const LocalHeader header = read_local_header(cursor);
    const bool read = header.status == LocalHeader::Status::read || header.status == LocalHeader::Status::bad_zip64;
    if (!read || header.entry.method != entry.method ||
        (header.entry.flags & flag_encrypted) != (entry.flags & flag_encrypted) || header.entry.name != entry.name)
        throw damaged_member("bad local header");
    const std::uint64_t data_offset = cursor.position();
    if (data_offset > data_end || entry.compressed_size > data_end - data_offset)
        throw damaged_member("truncated member");
}

void identify_member(system::Source& source, const ZipEntry& entry, std::uint64_t data_end,
                     const MemberContext& context, FileReport& report)
{
    if (entry.size == 0 && entry.compressed_size == 0)
        return; // a folder or an empty file: no image
    check_readable(entry);
    Cursor cursor(source, context.work.input(), entry.local_offset);
    check_local_header(cursor, entry, data_end);
    if (entry.method == method_stored && entry.compressed_size != entry.size)
        throw damaged_member("bad sizes");

    MemberReader reader(cursor, entry.method == method_deflated, entry.compressed_size);
    const InflatedCount count(reader, report);
    if (auto image = read_sized_member(reader, entry, context))
        report.images.push_back(std::move(*image));
}

} // namespace

void identify_zip_members(system::Source& source, const ZipDirectory& directory, std::string_view archive_name,
                          WorkBuffer& work, const std::optional<DigestRequest>& digests, FileReport& report)
{
    const MemberContext context{report, archive_name, work, digests};
    for (const ZipEntry& entry : directory.entries) {
        try {
            identify_member(source, entry, directory.data_end, context, report);
        } catch (const MemberFault& fault) {
            report.images.push_back(member_fault_report(report, entry, fault));
        }
    }
}

} // namespace qvr::images
