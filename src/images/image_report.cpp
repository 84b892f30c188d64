#include "images/image_report.hpp"

#include "images/checksum.hpp"
#include "images/header.hpp"
#include "images/release_match.hpp"

namespace qvr::images {

std::string too_short_message(std::uint64_t size)
{
    return "image too short to check (" + std::to_string(size) + " bytes)";
}

void describe_image(ImageReport& report, std::span<std::uint8_t> head, std::uint64_t size,
                    std::string_view archive_name)
{
    const auto order = detect_byte_order(head);
    if (!order)
        return;
    report.byte_order = order;
    report.size = size;
    to_big_endian(*order, head);

    if (head.size() >= header_size) {
        HeaderFields header = read_header(head);
        report.title = std::move(header.title);
        report.game_code = std::move(header.game_code);
        report.version = header.version;
        report.header_crc = header.crc;
    }
    if (head.size() >= boot_code_end)
        report.cic = identify_boot_chip(head);

    if (!length_fits(*order, size)) {
        report.fault = ImageFault::bad_length;
        report.error = "length does not fit " + std::string(byte_order_name(*order)) + " order";
    } else if (size < checked_end || head.size() < checked_end) {
        report.fault = ImageFault::too_short;
        report.error = too_short_message(size);
    } else if (report.cic) {
        report.computed_crc = compute_checksum(head, *report.cic);
        report.intact = *report.computed_crc == *report.header_crc;
    }

    match_release(report, archive_name);
}

void match_release(ImageReport& report, std::string_view archive_name)
{
    report.release = report.header_crc ? release_with_checksum(*report.header_crc) : nullptr;
    report.size_differs = false;
    report.renamed = false;
    if (report.release) {
        report.size_differs = report.size != release_size_bytes(*report.release);
        report.renamed = !archive_name.empty() && !same_name_ignoring_case(archive_name, report.release->zipname);
    }
}

} // namespace qvr::images
