#include "images/identify.hpp"

#include <algorithm>
#include <cstring>

#include "images/image_report.hpp"
#include "images/release_match.hpp"
#include "images/zip_archive.hpp"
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

void add_plain_image(FileReport& report, std::span<std::uint8_t> head, std::uint64_t size)
{
    ImageReport image;
    image.file = report.file;
    describe_image(image, head, size, {});
    report.images.push_back(std::move(image));
}

void finish_archive(FileReport& report)
{
    if (report.images.empty())
        set_outcome(report, FileOutcome::no_image_in_archive, "no image in archive");
}

void identify_seekable(system::Source& source, std::string_view archive_name, WorkBuffer& work, FileReport& report)
{
    const std::uint64_t size = *source.size();
    if (size == 0)
        return set_outcome(report, FileOutcome::empty, "empty file");
    const auto image = work.image();
    std::array<std::uint8_t, 4> marker{};
    const std::size_t marker_length = source.read_at(0, marker);
    if (detect_byte_order(std::span(marker).first(marker_length))) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, image.size()));
        const std::size_t got = source.read_at(0, image.first(wanted));
        return add_plain_image(report, image.first(got), size);
    }
    if (const auto directory = read_zip_directory(source, image)) {
        identify_zip_members(source, *directory, archive_name, work, report);
        return finish_archive(report);
    }
    if (starts_with(std::span(marker).first(marker_length), local_header_marker))
        return set_outcome(report, FileOutcome::damaged, "damaged archive: truncated");
    set_outcome(report, FileOutcome::not_image, "not a cartridge image or zip archive");
}

// A stream's length is known only at its end: count it, up to a bound.
std::uint64_t count_to_end(Cursor& cursor, std::uint64_t counted)
{
    for (;;) {
        const auto bytes = cursor.peek(SIZE_MAX);
        if (bytes.empty())
            return counted;
        counted += bytes.size();
        cursor.consume(bytes.size());
        if (counted > largest_stream)
            throw ArchiveFault(FileOutcome::damaged, "larger than any cartridge image");
    }
}

void identify_stream(system::Source& source, std::string_view archive_name, WorkBuffer& work, FileReport& report)
{
    Cursor cursor(source, work.input());
    const auto first = cursor.peek(4);
    if (first.empty())
        return set_outcome(report, FileOutcome::empty, "empty file");
    if (detect_byte_order(first)) {
        const auto image = work.image();
        std::size_t length = 0;
        while (length < image.size()) {
            const auto bytes = cursor.peek(image.size() - length);
            if (bytes.empty())
                break;
            const std::size_t count = std::min(bytes.size(), image.size() - length);
            std::memcpy(image.data() + length, bytes.data(), count);
            cursor.consume(count);
            length += count;
        }
        const std::uint64_t size = count_to_end(cursor, length);
        return add_plain_image(report, image.first(length), size);
    }
    if (starts_with(first, local_header_marker)) {
        identify_streamed_zip(cursor, archive_name, work, report);
        return finish_archive(report);
    }
    if (starts_with(first, end_record_marker))
        return finish_archive(report);
    set_outcome(report, FileOutcome::not_image, "not a cartridge image or zip archive");
}

FileReport identify_opened(system::OpenedSource opened, std::string_view path, WorkBuffer& work)
{
    if (!opened.source) {
        FileReport report;
        report.file = std::string(path);
        set_outcome(report, FileOutcome::unreadable, std::move(opened.error));
        return report;
    }
    return identify_source(*opened.source, path, work);
}

} // namespace

FileReport identify_source(system::Source& source, std::string_view name, WorkBuffer& work)
{
    FileReport report;
    report.file = std::string(name);
    const std::string_view archive_name = name == "-" ? std::string_view{} : system::last_path_part(name);
    try {
        if (source.size()) {
            identify_seekable(source, archive_name, work, report);
        } else {
            identify_stream(source, archive_name, work, report);
        }
    } catch (const ArchiveFault& fault) {
        set_outcome(report, fault.outcome, fault.what());
    } catch (const system::ReadError& error) {
        set_outcome(report, FileOutcome::unreadable, error.what());
    }
    report.bytes_read = source.bytes_read();
    return report;
}

FileReport identify_file(std::string_view path, WorkBuffer& work)
{
    return identify_opened(system::open_source(path), path, work);
}

FileReport identify_regular_file(std::string_view path, WorkBuffer& work)
{
    return identify_opened(system::open_regular_source(path), path, work);
}

} // namespace qvr::images
