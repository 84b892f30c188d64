#include "images/image_report.hpp"

#include "images/checksum.hpp"
#include "images/header.hpp"
#include "images/release_match.hpp"

namespace qvr::images {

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
        report.release = release_with_checksum(header.crc);
    }
    if (head.size() >= boot_code_end)
        report.cic = identify_boot_chip(head);

    // An image that cannot be checked still has its report: no error.
    if (!length_fits(*order, size)) {
        report.fault = ImageFault::bad_length;
    } else if (size < checked_end || head.size() < checked_end) {
        report.fault = ImageFault::too_short;
    } else if (report.cic) {
        report.computed_crc = compute_checksum(head, *report.cic);
        report.intact = *report.computed_crc == *report.header_crc;
    }

    if (report.release) {
        report.size_differs = size != release_size_bytes(*report.release);
        report.renamed = !archive_name.empty() && !same_name_ignoring_case(archive_name, report.release->zipname);
    }
}

} // namespace qvr::images
