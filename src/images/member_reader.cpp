/*
 * Turns a zip member's stored or deflated bytes, taken from the caller's cursor, into uncompressed
 * data in pieces the caller sizes. A read takes the stored or the deflated path; both advance the
 * cursor only by the bytes they used, lower the compressed count where it is known, and set the
 * ended flag that later reads and finish consult. Input that runs out early throws MemberFault.
 */
#include "images/member_reader.hpp"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "images/zip_format.hpp"

namespace qvr::images {

struct MemberReader::Inflater {
    z_stream stream{};
    Inflater()
    {
        // Raw deflate: zip members carry no zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&stream); }
    // zlib's internal state points back at its z_stream, and a copy would end the same state
    // twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

MemberReader::MemberReader(Cursor& cursor, bool deflated, std::optional<std::uint64_t> compressed_size)
    : cursor_(cursor), deflated_(deflated), remaining_(compressed_size)
{
    if (deflated_)
        inflater_ = std::make_unique<Inflater>();
}

// Defined here because destroying the unique_ptr needs Inflater to be a complete type.
MemberReader::~MemberReader() = default;

std::size_t MemberReader::read(std::span<std::uint8_t> out)
{
    // An empty out also gives 0, without the member having ended.
    if (ended_ || out.empty())
        return 0;
    const std::size_t got = deflated_ ? read_deflated(out) : read_stored(out);
    produced_ += got;
    return got;
}

std::size_t MemberReader::fill(std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t got = read(out.subspan(done));
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::size_t MemberReader::read_stored(std::span<std::uint8_t> out)
{
    // Stored members always have a known size.
    const std::uint64_t left = remaining_.value_or(0);
    if (left == 0) {
        ended_ = true;
        return 0;
    }
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), left));
    const auto bytes = cursor_.peek(want);
    if (bytes.empty())
        throw MemberFault(ImageFault::damaged_member, "damaged archive: truncated member");
    // The cursor may hand back fewer bytes than asked for, so a short count is normal here and
    // fill loops over it.
    const std::size_t count = std::min(bytes.size(), want);
    std::memcpy(out.data(), bytes.data(), count);
    cursor_.consume(count);
    *remaining_ -= count;
    // Set with the last byte, so ended() is true without a further read that returns 0.
    if (*remaining_ == 0)
        ended_ = true;
    return count;
}

std::size_t MemberReader::read_deflated(std::span<std::uint8_t> out)
{
    z_stream& zs = inflater_->stream;
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(std::min<std::size_t>(out.size(), UINT32_MAX));
    const uInt space = zs.avail_out;
    // Input such as a block header can be taken without giving output. Looping until a byte comes
    // out keeps 0 for the end, which is how fill and finish take it.
    while (zs.avail_out == space && !ended_) {
        if (remaining_ && *remaining_ == 0)
            throw MemberFault(ImageFault::damaged_member, "damaged archive: bad compressed data");
        const auto bytes = cursor_.peek(1);
        if (bytes.empty())
            throw MemberFault(ImageFault::damaged_member, "damaged archive: truncated member");
        // A known size keeps inflate out of the bytes after the member; an unknown one leaves the
        // stream's own end marker to stop it.
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), remaining_.value_or(UINT64_MAX)));
        zs.next_in = const_cast<Bytef*>(bytes.data());
        zs.avail_in = static_cast<uInt>(take);
        const uInt out_before = zs.avail_out;
        const int status = inflate(&zs, Z_NO_FLUSH);
        // Only what inflate took is consumed: offered 1000 bytes with 300 left over, the cursor
        // moves 700 and stands right after the deflate data.
        const std::size_t used = take - zs.avail_in;
        cursor_.consume(used);
        if (remaining_)
            *remaining_ -= used;
        if (status == Z_STREAM_END) {
            // Z_BUF_ERROR is let through only if the call moved input or output; otherwise the
            // loop could spin forever.
            ended_ = true;
        } else if (status != Z_OK && !(status == Z_BUF_ERROR && (used != 0 || zs.avail_out != out_before))) {
            throw MemberFault(ImageFault::damaged_member, "damaged archive: bad compressed data");
        }
    }
    return space - zs.avail_out;
}

std::uint64_t MemberReader::finish(std::span<std::uint8_t> scratch, std::uint64_t limit)
{
    if (ended_)
        return produced_;
    if (remaining_) {
        // The size is known: the rest need not be read, only passed over.
        if (!cursor_.skip(*remaining_))
            throw MemberFault(ImageFault::damaged_member, "damaged archive: truncated member");
        remaining_ = 0;
        ended_ = true;
        // Skipped bytes are not counted, so this can be less than the member's full size.
        return produced_;
    }
    // The limit is tested after each piece, so the total can pass it by up to one scratch buffer
    // before the throw. An empty scratch would end the loop at once.
    while (read(scratch) != 0) {
        if (produced_ > limit)
            throw MemberFault(ImageFault::damaged_member, "larger than any cartridge image");
    }
    return produced_;
}

} // namespace qvr::images
