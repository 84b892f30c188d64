#include "images/member_image.hpp"

#include <array>

#include <zlib.h>

#include "images/digest_sink.hpp"
#include "images/identify.hpp"
#include "images/image_order.hpp"
#include "images/image_report.hpp"
#include "system/escape.hpp"

namespace qvr::images {

namespace {

// Enough of a member to find its order, by the boot code when its first
// bytes name none, without inflating a megabyte of one that is no image.
constexpr std::size_t probe_size = boot_code_end;

MemberFault crc_mismatch() { return MemberFault(ImageFault::crc_mismatch, "damaged archive: CRC-32 mismatch"); }

MemberFault larger_than_any_image()
{
    return MemberFault(ImageFault::damaged_member, "larger than any cartridge image");
}

// The start of one member, read into the image buffer.
struct MemberStart {
    std::optional<ImageOrder> order; // nullopt: no image
    std::size_t length = 0;          // bytes in the buffer
    bool to_checked_end = false;     // read to the end of the checked megabyte or of the member
};

// Reads the member's first bytes, and when they are an image's, on to the
// end of the checked megabyte or of the member. order_suffices: a
// big-endian image is read no further than its order.
MemberStart read_member_start(MemberReader& reader, std::span<std::uint8_t> image, bool order_suffices)
{
    MemberStart start;
    start.length = reader.fill(image.first(4));
    if (order_suffices && detect_byte_order(image.first(start.length)) == ByteOrder::big_endian) {
        start.order = ImageOrder{ByteOrder::big_endian, false};
        return start;
    }
    start.length += reader.fill(image.subspan(start.length, probe_size - start.length));
    start.order = find_image_order(image.first(start.length));
    if (!start.order || (order_suffices && start.order->order == ByteOrder::big_endian))
        return start;
    start.length += reader.fill(image.subspan(start.length));
    start.to_checked_end = true;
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

// A member read whole is checked against its entry; a longer one cannot be
// without inflating all of it (the checksum covers the megabyte).
void check_whole_member(const ZipEntry& entry, std::uint64_t size, std::uint32_t crc)
{
    if (size != entry.size)
        throw damaged_member("size mismatch");
    if (crc != entry.crc)
        throw crc_mismatch();
}

std::uint32_t crc_of(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(::crc32_z(0, bytes.data(), bytes.size()));
}

// The rest of the member after its head, into the sink, stopping as soon
// as it is longer than limit (whose fault says why).
void digest_rest(MemberReader& reader, DigestSink& sink, std::span<std::uint8_t> buffer, std::uint64_t limit,
                 const MemberFault& too_long)
{
    for (;;) {
        const std::size_t got = reader.read(buffer);
        if (got == 0)
            return;
        sink.feed(buffer.first(got));
        if (sink.size() > limit)
            throw too_long;
    }
}

bool wants_facts(const MemberContext& context) { return !context.digests || context.digests->image_facts; }

ImageReport member_report(const MemberContext& context, const ZipEntry& entry, std::span<std::uint8_t> head,
                          ImageOrder order, std::optional<ImageDigests> digests)
{
    ImageReport image;
    image.file = context.file.file;
    image.member = entry.name;
    if (wants_facts(context))
        describe_image(image, head, order, entry.size, context.archive_name);
    else
        describe_order(image, order, entry.size);
    image.digests = digests;
    return image;
}

} // namespace

void check_readable(const ZipEntry& entry)
{
    if (entry.flags & flag_encrypted)
        throw MemberFault(ImageFault::encrypted_member, "encrypted member");
    if (entry.method != method_stored && entry.method != method_deflated)
        throw MemberFault(ImageFault::unsupported_member,
                          "unsupported compression method " + std::to_string(entry.method));
}

MemberFault damaged_member(const std::string& what)
{
    return MemberFault(ImageFault::damaged_member, "damaged archive: " + what);
}

ImageReport member_fault_report(const FileReport& file, const ZipEntry& entry, const MemberFault& fault)
{
    ImageReport image;
    image.file = file.file;
    image.member = entry.name;
    image.fault = fault.fault;
    image.error = fault.what();
    return image;
}

std::optional<ImageReport> read_sized_member(MemberReader& reader, const ZipEntry& entry, const MemberContext& context)
{
    const auto& digests = context.digests;
    const auto image = context.work.image();
    // Without a stronger hash, a big-endian member's digest is its entry's.
    const bool entry_gives_digest = digests && !digests->reads_whole();
    const MemberStart start = read_member_start(reader, image, entry_gives_digest && !wants_facts(context));
    if (!start.order)
        return std::nullopt;
    const auto head = image.first(start.length);
    std::optional<ImageDigests> found;
    if (digests && (start.order->order != ByteOrder::big_endian || !entry_gives_digest)) {
        if (entry.size > largest_stream)
            throw larger_than_any_image();
        const auto sink = make_digest_sink(start.order->order, *digests);
        sink->feed(head);
        digest_rest(reader, *sink, context.work.discard(), entry.size, damaged_member("size mismatch"));
        found = sink->finish();
        check_whole_member(entry, found->as_stored.size, found->as_stored.crc32);
    } else {
        if (start.to_checked_end && entry.size <= image.size()) {
            if (!ended_within(reader, start, image))
                throw damaged_member("size mismatch");
            check_whole_member(entry, head.size(), crc_of(head));
        } else if (start.to_checked_end && ended_within(reader, start, image)) {
            throw damaged_member("size mismatch");
        }
        if (digests) {
            found.emplace();
            found->big_endian.size = entry.size;
            found->big_endian.crc32 = entry.crc;
            found->as_stored = found->big_endian;
            found->from_directory = true;
        }
    }
    return member_report(context, entry, head, *start.order, found);
}

std::optional<ImageReport> read_unsized_member(MemberReader& reader, ZipEntry& entry, const MemberContext& context,
                                               const std::function<void(ZipEntry&)>& read_descriptor)
{
    const auto image = context.work.image();
    const MemberStart start = read_member_start(reader, image, false);
    const auto head = image.first(start.length);
    if (start.order && context.digests) {
        const auto sink = make_digest_sink(start.order->order, *context.digests);
        sink->feed(head);
        digest_rest(reader, *sink, context.work.discard(), largest_stream, larger_than_any_image());
        read_descriptor(entry);
        const ImageDigests found = sink->finish();
        check_whole_member(entry, found.as_stored.size, found.as_stored.crc32);
        return member_report(context, entry, head, *start.order, found);
    }
    const bool whole = ended_within(reader, start, image);
    const std::uint64_t produced = reader.finish(context.work.discard(), largest_stream);
    read_descriptor(entry);
    if (!start.order)
        return std::nullopt;
    if (whole)
        check_whole_member(entry, head.size(), crc_of(head));
    else if (produced != entry.size)
        throw damaged_member("size mismatch");
    return member_report(context, entry, head, *start.order, std::nullopt);
}

} // namespace qvr::images
