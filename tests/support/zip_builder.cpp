// The zip half of the test builder: archives written field by field.
#include <stdexcept>

#include <zlib.h>

#include "support/image_builder.hpp"

namespace qvr::test {

namespace {

// Writes the low bytes of value, lowest first: 0x1234 in 2 bytes becomes 34 12. Higher bytes that
// do not fit are dropped silently, so the caller picks a width that holds the value.
void append_le(Bytes& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void append(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void append(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// Deflates input into out; flush decides whether the stream ends.
void deflate_into(Bytes& out, std::span<const std::uint8_t> input, int flush)
{
    z_stream zs{};
    // Negative window bits give a raw deflate stream without the zlib header and checksum, which
    // is the form a zip member holds.
    if (deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    zs.next_in = const_cast<Bytef*>(input.data());
    zs.avail_in = static_cast<uInt>(input.size());
    std::uint8_t chunk[16384];
    int status = Z_OK;
    // A full chunk means that more output may be waiting, so deflate is called again with the same
    // flush. Finishing also needs Z_STREAM_END, as the last block may not be out yet.
    do {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        status = deflate(&zs, flush);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    } while (zs.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    deflateEnd(&zs);
}

// What the local header said about a member, kept so that the central directory can repeat it and
// point back to it.
struct Written {
    std::uint64_t offset;
    std::uint64_t compressed_size;
    std::uint64_t size;
    std::uint32_t crc;
    std::uint16_t method;
    std::uint16_t flags;
};

} // namespace

Bytes deflate_raw(std::span<const std::uint8_t> data)
{
    Bytes out;
    deflate_into(out, data, Z_FINISH);
    return out;
}

Bytes deflate_with_zeros(std::span<const std::uint8_t> prefix, std::uint64_t zero_count)
{
    // Blocks ended by a sync flush are whole and byte-aligned, and a fresh
    // encoder refers to nothing before its own start: such pieces join.
    Bytes out;
    deflate_into(out, prefix, Z_SYNC_FLUSH);
    constexpr std::size_t piece = 1 << 20;
    const Bytes zeros(piece, 0);
    Bytes zero_piece;
    deflate_into(zero_piece, zeros, Z_SYNC_FLUSH);
    // The compressed piece is appended again and again, so a huge run of zeros costs little time.
    // For 2,621,440 zeros, two copies cover 2,097,152 and the last call deflates the other
    // 524,288. That call is needed even when nothing remains, because it writes the block that
    // ends the stream.
    for (; zero_count >= piece; zero_count -= piece)
        append(out, zero_piece);
    deflate_into(out, std::span(zeros).first(zero_count), Z_FINISH);
    return out;
}

// Lays out the members, then the central directory, then the end records. Each offset is read from
// out.size() just before its part is appended, so the order of the appends matters. Declared
// sizes, CRCs and methods change only the headers, never the data, which lets a test build an
// archive that contradicts itself.
Bytes build_zip(const std::vector<ZipMember>& members, const ZipOptions& options)
{
    constexpr std::uint32_t all_ones = 0xFFFFFFFF;
    Bytes out;
    std::vector<Written> written;
    for (const ZipMember& member : members) {
        // Ready-made compressed bytes go in as they are and win over deflate, though the deflate
        // flag still picks the default method number.
        const Bytes data = member.compressed ? *member.compressed
                           : member.deflate  ? deflate_raw(member.data)
                                             : member.data;
        // Bit 0 of the flags marks encryption and bit 3 a data descriptor, so both together give
        // 9. The encrypted flag alone is set; the data is not encrypted.
        Written w{out.size(),
                  data.size(),
                  member.declared_size.value_or(member.data.size()),
                  member.declared_crc.value_or(crc32_of(member.data)),
                  member.method.value_or(member.deflate ? 8 : 0),
                  static_cast<std::uint16_t>((member.encrypted ? 1 : 0) | (member.data_descriptor ? 8 : 0))};
        const bool later = member.data_descriptor;
        append_le(out, 0x04034b50, 4);
        append_le(out, options.zip64 ? 45 : 20, 2);
        append_le(out, w.flags, 2);
        append_le(out, w.method, 2);
        append_le(out, 0x5021, 4); // time and date
        append_le(out, later ? 0 : w.crc, 4);
        // All ones sends a reader to the zip64 extra field for the value. Without zip64, a member
        // with a descriptor has zero here and its sizes after the data.
        append_le(out, options.zip64 ? all_ones : later ? 0 : w.compressed_size, 4);
        append_le(out, options.zip64 ? all_ones : later ? 0 : w.size, 4);
        append_le(out, member.name.size(), 2);
        // The extra field takes 20 bytes: a 2-byte id, a 2-byte length and two 8-byte sizes.
        append_le(out, options.zip64 ? 20 : 0, 2);
        append(out, member.name);
        if (options.zip64) {
            append_le(out, 0x0001, 2);
            append_le(out, 16, 2);
            // The uncompressed size comes first here, the reverse of the header fields above.
            append_le(out, later ? 0 : w.size, 8);
            append_le(out, later ? 0 : w.compressed_size, 8);
        }
        append(out, data);
        if (later) {
            append_le(out, 0x08074b50, 4);
            append_le(out, w.crc, 4);
            append_le(out, w.compressed_size, options.zip64 ? 8 : 4);
            append_le(out, w.size, options.zip64 ? 8 : 4);
        }
        written.push_back(w);
    }
    const std::uint64_t directory_offset = out.size();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Written& w = written[i];
        append_le(out, 0x02014b50, 4);
        append_le(out, 0x031E, 2);
        append_le(out, options.zip64 ? 45 : 20, 2);
        append_le(out, w.flags, 2);
        append_le(out, w.method, 2);
        append_le(out, 0x5021, 4);
        // The directory holds the CRC and sizes even for members whose local header left them
        // zero.
        append_le(out, w.crc, 4);
        append_le(out, options.zip64 ? all_ones : w.compressed_size, 4);
        append_le(out, options.zip64 ? all_ones : w.size, 4);
        append_le(out, members[i].name.size(), 2);
        // The member's offset joins the two sizes here, so the field is 4 + 24 = 28 bytes.
        append_le(out, options.zip64 ? 28 : 0, 2);
        append_le(out, 0, 2); // comment
        append_le(out, 0, 2); // disk
        append_le(out, 0, 2); // internal attributes
        append_le(out, 0, 4); // external attributes
        append_le(out, options.zip64 ? all_ones : w.offset, 4);
        append(out, members[i].name);
        if (options.zip64) {
            append_le(out, 0x0001, 2);
            append_le(out, 24, 2);
            append_le(out, w.size, 8);
            append_le(out, w.compressed_size, 8);
            append_le(out, w.offset, 8);
        }
    }
    // Measured before any end record is appended, or those bytes would count as part of the
    // directory.
    const std::uint64_t directory_size = out.size() - directory_offset;
    if (options.zip64) {
        const std::uint64_t record_offset = out.size();
        append_le(out, 0x06064b50, 4);
        // The record's length leaves out its own first 12 bytes, the signature and this field: 56
        // - 12 = 44.
        append_le(out, 44, 8);
        append_le(out, 45, 2);
        append_le(out, 45, 2);
        append_le(out, 0, 4);
        append_le(out, 0, 4);
        append_le(out, members.size(), 8);
        append_le(out, members.size(), 8);
        append_le(out, directory_size, 8);
        append_le(out, directory_offset, 8);
        append_le(out, 0x07064b50, 4);
        append_le(out, 0, 4);
        // The locator points to the zip64 record, which a reader finds by stepping back from the
        // ordinary end record.
        append_le(out, record_offset, 8);
        append_le(out, 1, 4);
    }
    append_le(out, 0x06054b50, 4);
    append_le(out, 0, 2);
    append_le(out, 0, 2);
    append_le(out, options.zip64 ? 0xFFFF : members.size(), 2);
    append_le(out, options.zip64 ? 0xFFFF : members.size(), 2);
    append_le(out, options.zip64 ? all_ones : directory_size, 4);
    append_le(out, options.zip64 ? all_ones : directory_offset, 4);
    append_le(out, options.comment.size(), 2);
    append(out, options.comment);
    return out;
}

std::size_t end_record_offset(const Bytes& zip)
{
    // The end record is 22 bytes without its comment, so the search runs backwards from the last
    // place where one fits: 78 for a 100-byte archive. A comment pushes the record further
    // forward.
    for (std::size_t at = zip.size() - 22 + 1; at-- > 0;) {
        if (zip[at] == 'P' && zip[at + 1] == 'K' && zip[at + 2] == 5 && zip[at + 3] == 6)
            return at;
    }
    throw std::logic_error("no end record");
}

// Overwrites two bytes in place and leaves the length as it is; at + 1 must lie inside bytes, as
// no bounds are checked.
void put_le16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_le32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace qvr::test
