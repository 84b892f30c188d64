#include "images/image_report.hpp"

#include <algorithm>

#include "images/checksum.hpp"
#include "images/header.hpp"
#include "images/release_match.hpp"

namespace qvr::images {

void describe_order(ImageReport& report, ImageOrder order, std::uint64_t size)
{
    report.byte_order = order.order;
    report.order_by_boot_code = order.by_boot_code;
    report.size = size;
    // An image that cannot be checked still has its report: no error.
    if (!length_fits(order.order, size))
        report.fault = ImageFault::bad_length;
}

void describe_image(ImageReport& report, std::span<std::uint8_t> head, ImageOrder order, std::uint64_t size,
                    std::string_view archive_name)
{
    describe_order(report, order, size);
    // The header and boot code are read as fields; the checksum turns the
    // rest of its words as it loads them.
    to_big_endian(order.order, head.first(std::min(head.size(), boot_code_end)));

    if (head.size() >= header_size) {
        HeaderFields header = read_header(head);
        report.title = std::move(header.title);
        report.game_code = std::move(header.game_code);
        report.version = header.version;
        report.header_crc = header.crc;
    }
    if (head.size() >= boot_code_end)
        report.cic = identify_boot_chip(head);

    // A length that does not fit the order is already the fault.
    const bool fits = report.fault != ImageFault::bad_length;
    if (fits && (size < checked_end || head.size() < checked_end)) {
        report.fault = ImageFault::too_short;
    } else if (fits && report.cic) {
        report.computed_crc = compute_checksum(head, *report.cic, order.order);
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
