/*
 * Turns a path or an open source into a FileReport. The entry points meet in identify_source,
 * which reads by offset when the source knows its size and forward through a Cursor when it does
 * not. Both ways try the first four bytes as a byte order, then as a zip archive, and then the
 * boot code; a bare image is next loaded into the work buffer, digested if asked, and described.
 * Faults thrown on the way end as the report's outcome.
 */
#include "images/identify.hpp"

#include <algorithm>
#include <cstring>

#include "images/digest_sink.hpp"
#include "images/image_order.hpp"
#include "images/image_report.hpp"
#include "images/release_match.hpp"
#include "images/zip_archive.hpp"
#include "images/zip_stream.hpp"
#include "system/file_source.hpp"
#include "system/path_parts.hpp"

namespace qvr::images {

namespace {

constexpr std::uint8_t local_header_marker[4] = {'P', 'K', 3, 4};
constexpr std::uint8_t end_record_marker[4] = {'P', 'K', 5, 6};

bool starts_with(std::span<const std::uint8_t> bytes, const std::uint8_t (&marker)[4])
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), marker, 4) == 0;
}

void set_outcome(FileReport& report, FileOutcome outcome, std::string error)
{
    report.outcome = outcome;
    report.error = std::move(error);
}

// Call this after the head has been digested: describe_image turns its header and boot code to
// big-endian in place, and the stored form's digests need the bytes as they were. The empty
// archive name keeps a bare image from being reported as renamed.
void add_plain_image(FileReport& report, std::span<std::uint8_t> head, ImageOrder order, std::uint64_t size,
                     const std::optional<DigestRequest>& digests, std::optional<ImageDigests> found)
{
    ImageReport image;
    image.file = report.file;
    if (!digests || digests->image_facts)
        describe_image(image, head, order, size, {});
    else
        describe_order(image, order, size);
    image.digests = found;
    report.images.push_back(std::move(image));
}

// An archive that gave at least one image keeps the outcome the report already has.
void finish_archive(FileReport& report)
{
    if (report.images.empty())
        set_outcome(report, FileOutcome::no_image_in_archive, "no image in archive");
}

// The rest of a seekable image after head, read to the size seen at the
// start: a file that changes meanwhile has no digest to give.
ImageDigests digest_seekable(system::Source& source, std::span<const std::uint8_t> head, std::uint64_t size,
                             ByteOrder order, const DigestRequest& request, std::span<std::uint8_t> buffer)
{
    const auto sink = make_digest_sink(order, request);
    sink->feed(head);
    // Each part is clipped to what is left of size, so bytes appended meanwhile are not read; a
    // read of 0 before size means the file was cut.
    for (std::uint64_t at = head.size(); at < size;) {
        const auto part = buffer.first(static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - at)));
        const std::size_t got = source.read_at(at, part);
        if (got == 0)
            throw ArchiveFault(FileOutcome::unreadable, "file changed while read");
        sink->feed(part.first(got));
        at += got;
    }
    return sink->finish();
}

void identify_seekable(system::Source& source, std::string_view archive_name, WorkBuffer& work,
                       const std::optional<DigestRequest>& digests, FileReport& report)
{
    // identify_source comes here only when the source has a size, so the dereference holds.
    const std::uint64_t size = *source.size();
    if (size == 0)
        return set_outcome(report, FileOutcome::empty, "empty file");
    const auto image = work.image();
    std::array<std::uint8_t, 4> marker{};
    const std::size_t marker_length = source.read_at(0, marker);
    auto order = find_image_order(std::span(marker).first(marker_length));
    // The zip directory is looked for before the boot code, and only if the first four bytes name
    // no byte order. The image buffer serves as its working space, since no image is loaded yet.
    if (!order) {
        if (const auto directory = read_zip_directory(source, image)) {
            identify_zip_members(source, *directory, archive_name, work, digests, report);
            return finish_archive(report);
        }
        // It begins as a zip member does but no directory was found, so it is reported as a cut
        // archive rather than as an unknown file.
        if (starts_with(std::span(marker).first(marker_length), local_header_marker))
            return set_outcome(report, FileOutcome::damaged, "damaged archive: truncated");
        // The last resort needs the whole boot code: a file under 0x1000 bytes gives a shorter
        // probe, which find_image_order turns down.
        const auto probe = image.first(static_cast<std::size_t>(std::min<std::uint64_t>(size, boot_code_end)));
        order = find_image_order(probe.first(source.read_at(0, probe)));
        if (!order)
            return set_outcome(report, FileOutcome::not_image, "not a cartridge image or zip archive");
    }
    // Read again from offset 0, because the buffer may hold directory or probe bytes by now. A
    // file smaller than the buffer gives a shorter head.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, image.size()));
    const auto head = image.first(source.read_at(0, image.first(wanted)));
    std::optional<ImageDigests> found;
    if (digests)
        found = digest_seekable(source, head, size, order->order, *digests, work.input());
    add_plain_image(report, head, *order, size, digests, found);
}

// A stream's length is known only at its end: count it, up to a bound, and
// with a pass, digest it on the way.
std::uint64_t read_to_end(Cursor& cursor, std::uint64_t counted, DigestSink* sink)
{
    for (;;) {
        // peek cuts the request to its buffer's size, so each round takes whatever is buffered,
        // and an empty span means the stream has ended.
        const auto bytes = cursor.peek(SIZE_MAX);
        if (bytes.empty())
            return counted;
        counted += bytes.size();
        // counted includes the bytes the caller had already taken. A stream of exactly 1 << 30
        // bytes passes and one byte more throws, before the excess reaches the sink.
        if (counted > largest_stream)
            throw ArchiveFault(FileOutcome::damaged, "larger than any cartridge image");
        if (sink)
            sink->feed(bytes);
        cursor.consume(bytes.size());
    }
}

void identify_stream(system::Source& source, std::string_view archive_name, WorkBuffer& work,
                     const std::optional<DigestRequest>& digests, FileReport& report)
{
    Cursor cursor(source, work.input());
    const auto first = cursor.peek(4);
    if (first.empty())
        return set_outcome(report, FileOutcome::empty, "empty file");
    // peek may return far more than the four bytes asked for. Cutting the span to four keeps
    // find_image_order from trying the boot code before the zip markers have been checked.
    auto order = find_image_order(first.first(std::min<std::size_t>(first.size(), 4)));
    // The directory lies at the end of an archive, out of reach for a stream, so the members are
    // taken as they come.
    if (!order && starts_with(first, local_header_marker)) {
        identify_streamed_zip(cursor, archive_name, work, digests, report);
        return finish_archive(report);
    }
    // An archive that opens with its end record has no members, so this reports that it holds no
    // image.
    if (!order && starts_with(first, end_record_marker))
        return finish_archive(report);
    // Nothing has been consumed yet, so the copy below still starts at the stream's first byte.
    if (!order)
        order = find_image_order(cursor.peek(boot_code_end));
    if (!order)
        return set_outcome(report, FileOutcome::not_image, "not a cartridge image or zip archive");

    const auto image = work.image();
    std::size_t length = 0;
    // One peek gives at most the cursor's buffer, so the head is gathered over several rounds; a
    // short stream leaves length below the image buffer's size.
    while (length < image.size()) {
        const auto bytes = cursor.peek(image.size() - length);
        if (bytes.empty())
            break;
        const std::size_t count = std::min(bytes.size(), image.size() - length);
        std::memcpy(image.data() + length, bytes.data(), count);
        cursor.consume(count);
        length += count;
    }
    std::unique_ptr<DigestSink> sink;
    if (digests) {
        sink = make_digest_sink(order->order, *digests);
        sink->feed(image.first(length));
    }
    // Runs without a sink too, since the report needs the size and only reading to the end gives
    // it.
    const std::uint64_t size = read_to_end(cursor, length, sink.get());
    add_plain_image(report, image.first(length), *order, size, digests,
                    sink ? std::optional(sink->finish()) : std::nullopt);
}

FileReport identify_opened(system::OpenedSource opened, std::string_view path, WorkBuffer& work,
                           const std::optional<DigestRequest>& digests)
{
    if (!opened.source) {
        FileReport report;
        report.file = std::string(path);
        set_outcome(report, FileOutcome::unreadable, std::move(opened.error));
        return report;
    }
    return identify_source(*opened.source, path, work, digests);
}

} // namespace

FileReport identify_source(system::Source& source, std::string_view name, WorkBuffer& work,
                           const std::optional<DigestRequest>& digests)
{
    FileReport report;
    report.file = std::string(name);
    // Standard input has no name to compare, and an empty one switches the renamed check off.
    const std::string_view archive_name = name == "-" ? std::string_view{} : system::last_path_part(name);
    try {
        if (source.size()) {
            identify_seekable(source, archive_name, work, digests, report);
        } else {
            identify_stream(source, archive_name, work, digests, report);
        }
    } catch (const ArchiveFault& fault) {
        set_outcome(report, fault.outcome, fault.what());
    } catch (const system::ReadError& error) {
        set_outcome(report, FileOutcome::unreadable, error.what());
    }
    // Set after the handlers, so a failed read reports its byte count as well.
    report.bytes_read = source.bytes_read();
    return report;
}

FileReport identify_file(std::string_view path, WorkBuffer& work, const std::optional<DigestRequest>& digests)
{
    return identify_opened(system::open_source(path), path, work, digests);
}

FileReport identify_regular_file(std::string_view path, std::uint64_t seen_size, WorkBuffer& work,
                                 const std::optional<DigestRequest>& digests)
{
    system::OpenedSource opened = system::open_regular_source(path);
    // An unknown size counts as 0 and so fails against any seen size above it. A file that has
    // grown is accepted and read at its present size.
    if (opened.source && opened.source->size().value_or(0) < seen_size)
        opened = {nullptr, system::shrank_message};
    return identify_opened(std::move(opened), path, work, digests);
}

} // namespace qvr::images
