/*
 * Turns a path into a Catalogue. A source whose size is known is first tried as a zip archive: its
 * directory yields the one DAT member, whose bytes are inflated and checked on their way to
 * read_dat. Where no directory is found, or the size is unknown, the source itself is streamed to
 * read_dat. Both routes meet in a ByteInput, so the parsers never learn which one was taken.
 * Faults from opening, reading, unpacking and parsing all leave as a DatFileError with a one-line
 * message.
 */
#include "catalogues/dat_file.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <zlib.h>

#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"
#include "catalogues/dat_readers.hpp"
#include "images/cursor.hpp"
#include "images/member_reader.hpp"
#include "images/zip_directory.hpp"
#include "system/escape.hpp"
#include "system/file_source.hpp"

namespace qvr::catalogues {

namespace {

using system::Source;

// A plain file, read from its start in order.
class SourceInput : public ByteInput {
public:
    // Whether the size is known is asked once here and settles how each later read is done.
    explicit SourceInput(Source& source) : source_(source), seekable_(source.size().has_value()) {}
    std::size_t read(std::span<std::uint8_t> out) override
    {
        // Reading by offset starts the text at byte 0 even though the search for a zip directory
        // has read from the same source before.
        const std::size_t got = seekable_ ? source_.read_at(offset_, out) : source_.read(out);
        offset_ += got;
        return got;
    }
    std::optional<std::uint64_t> size_left() const override
    {
        const std::optional<std::uint64_t> size = source_.size();
        // A file that has shrunk below the offset gives no answer, where the subtraction would
        // wrap to a huge number.
        return size && *size >= offset_ ? std::optional<std::uint64_t>(*size - offset_) : std::nullopt;
    }

private:
    Source& source_;
    bool seekable_;
    std::uint64_t offset_ = 0;
};

// An archive member as it is inflated, its size and CRC-32 checked against
// the directory's at its end.
class MemberInput : public ByteInput {
public:
    // Only references are kept: the reader and the directory that owns the entry must outlive this
    // input.
    MemberInput(images::MemberReader& reader, const images::ZipEntry& entry) : reader_(reader), entry_(entry) {}
    std::size_t read(std::span<std::uint8_t> out) override
    {
        const std::size_t got = reader_.read(out);
        // A read of 0 bytes is taken as the end of the member, so out must not be empty. The
        // totals can be judged only here, which means the checks run only if the caller reads on
        // until it gets 0.
        if (got == 0) {
            if (produced_ != entry_.size || crc_ != entry_.crc)
                throw DatError("", std::string("damaged archive: ") + (produced_ != entry_.size ? "size" : "CRC-32") +
                                       " mismatch");
            return 0;
        }
        produced_ += got;
        // An overrun is stopped before the block is handed on: with a size of 100, blocks of 60
        // and 50 bytes throw at the second.
        if (produced_ > entry_.size)
            throw DatError("", "damaged archive: size mismatch");
        // zlib's crc32 carries on from the value it is given, and 0 is its starting value, so the
        // blocks add up to the CRC of the whole member.
        crc_ = static_cast<std::uint32_t>(::crc32(crc_, out.data(), static_cast<uInt>(got)));
        return got;
    }
    std::optional<std::uint64_t> size_left() const override
    {
        return entry_.size >= produced_ ? std::optional<std::uint64_t>(entry_.size - produced_) : std::nullopt;
    }

private:
    images::MemberReader& reader_;
    const images::ZipEntry& entry_;
    std::uint64_t produced_ = 0;
    std::uint32_t crc_ = 0;
};

bool names_dat(std::string_view name)
{
    // The length test also keeps size() - 4 below from wrapping.
    if (name.size() < 4 || name.back() == '/')
        return false;
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return tail == ".dat" || tail == ".xml";
}

// The result points into directory.entries, so the directory must outlive it. Encryption, method
// and size are judged for the chosen member alone; other members may be of any kind.
const images::ZipEntry& dat_member(const images::ZipDirectory& directory)
{
    const images::ZipEntry* found = nullptr;
    for (const images::ZipEntry& entry : directory.entries)
        if (names_dat(entry.name)) {
            if (found != nullptr)
                throw DatError("", "an archive with more than one .dat or .xml member");
            found = &entry;
        }
    if (found == nullptr)
        throw DatError("", "an archive without a .dat or .xml member");
    if (found->flags & images::flag_encrypted)
        throw DatError("", "an encrypted member");
    if (found->method != images::method_stored && found->method != images::method_deflated)
        throw DatError("", "a member compressed by an unsupported method");
    // The directory's size is only a claim, but MemberInput throws once the data exceeds it, so
    // this bound holds for the inflated bytes too.
    if (found->size > max_dat_bytes)
        throw DatError("", "a file larger than 1 GiB");
    return *found;
}

// Where the member's data starts, past its local header, checked to lie
// within the archive's data.
std::uint64_t member_data_offset(Source& source, const images::ZipEntry& entry, std::uint64_t data_end)
{
    std::array<std::uint8_t, images::local_header_size> fixed{};
    if (source.read_at(entry.local_offset, fixed) != fixed.size() ||
        images::load_le32(fixed.data()) != images::local_header_signature)
        throw DatError("", "damaged archive: bad local header");
    // The lengths of the name and the extra field come from the local header, since the
    // directory's copy of the extra field may differ in length. A header at 0 with a name of 8
    // bytes and an extra field of 28 puts the data at 30 + 8 + 28 = 66.
    const std::uint64_t offset =
        entry.local_offset + images::local_header_size + images::load_le16(&fixed[26]) + images::load_le16(&fixed[28]);
    // The offset is tested first so that data_end - offset cannot wrap; comparing with the
    // remainder also avoids a sum that could overflow.
    if (offset > data_end || entry.compressed_size > data_end - offset)
        throw DatError("", "damaged archive: truncated member");
    return offset;
}

Catalogue read_member(Source& source, const images::ZipDirectory& directory, const images::ZipEntry& entry,
                      const ReadOptions& options)
{
    // Each object here is built on the one before it, and all of them last until read_dat has
    // returned.
    std::vector<std::uint8_t> buffer(64 * 1024);
    images::Cursor cursor(source, buffer, member_data_offset(source, entry, directory.data_end));
    images::MemberReader reader(cursor, entry.method == images::method_deflated, entry.compressed_size);
    MemberInput input(reader, entry);
    return read_dat(input, options);
}

std::string shown(std::string_view path, const std::optional<std::string>& member, const DatError& error)
{
    std::string line = system::escape_path(path);
    if (member)
        line += " (" + system::escape_text(*member) + ")";
    if (!error.where.empty())
        line += ": " + error.where;
    return line + ": " + error.what();
}

} // namespace

Catalogue load_dat_file(std::string_view path, const ReadOptions& options)
{
    system::OpenedSource opened = system::open_source(path);
    if (!opened.source)
        throw DatFileError(system::escape_path(path) + ": " + opened.error);
    std::optional<std::string> member; // the archive's DAT, named in a message
    try {
        Source& source = *opened.source;
        if (source.size()) {
            // A zip's closing record may be followed by a comment of up to 65,535 bytes; the
            // scratch has room for both.
            std::vector<std::uint8_t> scratch(64 * 1024 + images::end_of_directory_size);
            if (const auto directory = images::read_zip_directory(source, scratch)) {
                const images::ZipEntry& entry = dat_member(*directory);
                // Set before the member is read, so that faults in its data name it, while faults
                // in choosing it name the archive alone.
                member = entry.name;
                return read_member(source, *directory, entry, options);
            }
        }
        SourceInput input(source);
        return read_dat(input, options);
    } catch (const DatError& error) {
        throw DatFileError(shown(path, member, error));
    } catch (const system::ReadError& error) {
        // The remaining kinds carry no place of their own and are wrapped with an empty one to get
        // the same layout.
        throw DatFileError(shown(path, member, DatError("", error.what())));
    } catch (const images::ArchiveFault& fault) {
        throw DatFileError(shown(path, member, DatError("", fault.what())));
    } catch (const images::MemberFault& fault) {
        throw DatFileError(shown(path, member, DatError("", fault.what())));
    }
}

} // namespace qvr::catalogues
