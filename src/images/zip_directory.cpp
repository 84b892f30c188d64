/*
 * Finds the end-of-directory record by searching backwards from the end of the file, follows it to
 * the ZIP64 record when a field is too small for its value, then reads the central entries in
 * order into a ZipDirectory. The scratch buffer serves first as the search area and then as the
 * cursor's buffer, so the search must be over before the cursor starts. A missing end record is no
 * fault and gives nullopt; once one is found, whatever does not fit throws ArchiveFault. The
 * entries are checked for overlap last, because that check adds up offsets and sizes that must
 * already be known to fit.
 */
#include "images/zip_directory.hpp"

#include <algorithm>

#include "images/cursor.hpp"

namespace qvr::images {

namespace {

// The comment's length is a 16-bit field, so the record starts at most 65535 + 22 = 65557 bytes
// before the end of the file.
constexpr std::size_t longest_comment = 0xFFFF;

struct DirectoryEnd {
    std::uint64_t record_offset = 0; // where the (zip64) end record starts
    std::uint64_t entries = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

[[noreturn]] void bad_directory()
{
    throw ArchiveFault(FileOutcome::damaged, "damaged archive: bad central directory");
}
[[noreturn]] void multi_part()
{
    throw ArchiveFault(FileOutcome::unsupported, "multi-part archives are not supported");
}

// The end record sits last unless a comment follows it: a small read finds
// it in nearly every archive, and only a miss reads back to the bound.
constexpr std::size_t first_tail = 4096;

// Returns the offset in the file of the last record that fits, or nullopt. A file shorter than 22
// bytes fails the length test in both rounds and is never read.
std::optional<std::uint64_t> find_end_record(system::Source& source, std::uint64_t size,
                                             std::span<std::uint8_t> scratch)
{
    const std::uint64_t bound =
        std::min<std::uint64_t>({size, longest_comment + end_of_directory_size, scratch.size()});
    std::size_t searched = 0; // bytes at the end already searched
    for (const std::uint64_t want : {std::min<std::uint64_t>(bound, first_tail), bound}) {
        const auto tail = static_cast<std::size_t>(want);
        // For a file of up to 4096 bytes both rounds want the same tail, and the second is
        // skipped.
        if (tail < end_of_directory_size || tail == searched)
            continue;
        const std::uint64_t tail_start = size - tail;
        if (source.read_at(tail_start, scratch.first(tail)) != tail)
            throw ArchiveFault(FileOutcome::unreadable, "file changed while read");
        // Where a record fits is the same in either read: what the first
        // searched needs no second look.
        std::size_t from = tail - end_of_directory_size + 1;
        // With a bound of 65557 and 4096 bytes searched, from becomes 61461: the second read tests
        // places 61460 down to 0, just below the first one's lowest. A record that straddles the
        // border is still found, since its start lies in the new part and all its bytes are in the
        // buffer.
        if (searched != 0)
            from = std::min(from, tail - searched);
        // The test comes before the decrement, so place 0 is looked at too and the unsigned index
        // never wraps within the loop.
        for (std::size_t at = from; at-- > 0;) {
            const std::uint8_t* p = scratch.data() + at;
            if (load_le32(p) != end_of_directory_signature)
                continue;
            // The signature's bytes can also turn up by chance or inside a comment, so the record
            // and its stated comment must end within the file. Bytes left over after the comment
            // are allowed.
            if (at + end_of_directory_size + load_le16(p + 20) <= tail)
                return tail_start + at;
        }
        searched = tail;
    }
    return std::nullopt;
}

// The locator stands directly before the ordinary end record and gives the offset of the ZIP64
// one.
DirectoryEnd read_zip64_end(system::Source& source, std::uint64_t record_offset)
{
    std::uint8_t locator[zip64_locator_size];
    if (record_offset < zip64_locator_size ||
        source.read_at(record_offset - zip64_locator_size, locator) != sizeof locator ||
        load_le32(locator) != zip64_locator_signature)
        bad_directory();
    // The first field is the disk that holds the ZIP64 record, the second the number of disks; a
    // count of 0 passes as well as 1.
    if (load_le32(locator + 4) != 0 || load_le32(locator + 16) > 1)
        multi_part();
    const std::uint64_t end_offset = load_le64(locator + 8);
    std::uint8_t record[zip64_end_of_directory_size];
    if (end_offset > record_offset - zip64_locator_size - zip64_end_of_directory_size ||
        source.read_at(end_offset, record) != sizeof record || load_le32(record) != zip64_end_of_directory_signature)
        bad_directory();
    if (load_le32(record + 16) != 0 || load_le32(record + 20) != 0)
        multi_part();
    if (load_le64(record + 24) != load_le64(record + 32))
        multi_part();
    // The ZIP64 record's own offset goes back as record_offset, so the directory must end before
    // that record and not merely before the ordinary one.
    return {end_offset, load_le64(record + 32), load_le64(record + 40), load_le64(record + 48)};
}

DirectoryEnd read_directory_end(system::Source& source, std::uint64_t record_offset)
{
    std::uint8_t record[end_of_directory_size];
    if (source.read_at(record_offset, record) != sizeof record)
        bad_directory();
    const std::uint16_t disk = load_le16(record + 4);
    const std::uint16_t directory_disk = load_le16(record + 6);
    const std::uint16_t disk_entries = load_le16(record + 8);
    DirectoryEnd end{record_offset, load_le16(record + 10), load_le32(record + 12), load_le32(record + 16)};
    // All ones in a field: the real value is in the ZIP64 record.
    if (end.entries == 0xFFFF || end.size == 0xFFFFFFFF || end.offset == 0xFFFFFFFF || disk == 0xFFFF)
        return read_zip64_end(source, record_offset);
    if (disk != 0 || directory_disk != 0 || disk_entries != end.entries)
        multi_part();
    return end;
}

// Reads one entry and leaves the cursor at the next. The last check subtracts from what is left
// instead of adding, so large ZIP64 values cannot wrap: with data_end 1000, an offset of 100 and a
// 5-byte name, at most 900 - 30 - 5 = 865 compressed bytes fit. The local header's extra field is
// not known here and is not counted.
ZipEntry read_central_entry(Cursor& cursor, std::uint64_t data_end)
{
    std::uint8_t fixed[central_header_size];
    if (!cursor.read_exact(fixed) || load_le32(fixed) != central_header_signature)
        bad_directory();
    ZipEntry entry;
    entry.flags = load_le16(fixed + 8);
    entry.method = load_le16(fixed + 10);
    entry.crc = load_le32(fixed + 16);
    entry.compressed_size = load_le32(fixed + 20);
    entry.size = load_le32(fixed + 24);
    const std::uint16_t name_length = load_le16(fixed + 28);
    const std::uint16_t extra_length = load_le16(fixed + 30);
    const std::uint16_t comment_length = load_le16(fixed + 32);
    const std::uint16_t start_disk = load_le16(fixed + 34);
    entry.local_offset = load_le32(fixed + 42);
    entry.name.resize(name_length);
    std::string extra(extra_length, '\0');
    if (!cursor.read_exact({reinterpret_cast<std::uint8_t*>(entry.name.data()), name_length}) ||
        !cursor.read_exact({reinterpret_cast<std::uint8_t*>(extra.data()), extra_length}) ||
        !cursor.skip(comment_length))
        bad_directory();
    const bool needs_zip64 =
        entry.size == 0xFFFFFFFF || entry.compressed_size == 0xFFFFFFFF || entry.local_offset == 0xFFFFFFFF;
    if (needs_zip64 && !apply_zip64_extra(extra, entry, Zip64Record::central_header))
        bad_directory();
    // 0xFFFF means that the disk number is left to the ZIP64 field, so it does not count as
    // another disk.
    if (start_disk != 0 && start_disk != 0xFFFF)
        multi_part();
    // The member's header and data must lie before the directory.
    if (entry.local_offset > data_end || data_end - entry.local_offset < local_header_size + name_length ||
        entry.compressed_size > data_end - entry.local_offset - local_header_size - name_length)
        bad_directory();
    return entry;
}

// Members sharing bytes would let a small archive inflate the same data
// again and again.
void check_no_overlap(const std::vector<ZipEntry>& entries)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    spans.reserve(entries.size());
    for (const ZipEntry& entry : entries) {
        // Folders and empty files have no data to inflate, so they take no part.
        if (entry.compressed_size == 0 && entry.size == 0)
            continue;
        spans.emplace_back(entry.local_offset,
                           entry.local_offset + local_header_size + entry.name.size() + entry.compressed_size);
    }
    std::sort(spans.begin(), spans.end());
    // Once sorted by start, comparing neighbours is enough: if each span starts at or after the
    // end of the one before, no two can overlap. Spans that only touch, such as 0 to 50 and 50 to
    // 90, pass.
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second)
            throw ArchiveFault(FileOutcome::damaged, "damaged archive: overlapping members");
    }
}

} // namespace

std::optional<ZipDirectory> read_zip_directory(system::Source& source, std::span<std::uint8_t> scratch)
{
    // A source that does not know its size counts as empty, and so as no zip archive.
    const std::uint64_t size = source.size().value_or(0);
    const auto record_offset = find_end_record(source, size, scratch);
    if (!record_offset)
        return std::nullopt;
    const DirectoryEnd end = read_directory_end(source, *record_offset);
    // An entry takes at least 46 bytes, so a directory of 460 bytes can hold no more than 10. This
    // bounds the reserve below by the directory's real size, whatever count the record claims.
    if (end.offset > end.record_offset || end.size > end.record_offset - end.offset ||
        end.entries > end.size / central_header_size)
        bad_directory();

    ZipDirectory directory;
    directory.data_end = end.offset;
    directory.entries.reserve(static_cast<std::size_t>(end.entries));
    Cursor cursor(source, scratch, end.offset);
    for (std::uint64_t i = 0; i < end.entries; ++i)
        directory.entries.push_back(read_central_entry(cursor, end.offset));
    // The entries may take up less than the stated size, but reading past it means that the count
    // or a length is wrong.
    if (cursor.position() > end.offset + end.size)
        bad_directory();
    check_no_overlap(directory.entries);
    return directory;
}

} // namespace qvr::images
