#pragma once
// The rules every report of the image reader keeps, whatever the input:
// checked on arbitrary bytes by the images fuzzer and on its corpus by the
// regression tests. Returns what was broken, or an empty string.
#include <cstdint>
#include <span>
#include <string>

#include "images/identify.hpp"
#include "system/escape.hpp"

namespace qvr::fuzz {

inline std::string check_image_report(const images::ImageReport& image)
{
    if (image.intact && (!image.computed_crc || !image.header_crc))
        return "verdict without both pairs";
    if (image.intact && *image.intact != (*image.computed_crc == *image.header_crc))
        return "verdict not the comparison";
    if (image.computed_crc && (!image.intact || !image.cic || image.fault != images::ImageFault::none))
        return "computed pair without a verdict, a chip, or with a fault";
    if ((image.fault == images::ImageFault::none) != !image.error)
        return "fault and error disagree";
    if (image.release && !image.header_crc)
        return "release without a header pair";
    if ((image.size_differs || image.renamed) && !image.release)
        return "release facts without a release";
    for (const auto* text : {&image.title, &image.game_code, &image.member}) {
        if (!*text)
            continue;
        for (unsigned char c : system::escape_text(**text)) {
            if (c < 0x20 || c == 0x7F)
                return "escaped text holds a control byte";
        }
    }
    return {};
}

inline std::string check_file_report(const images::FileReport& report, std::size_t input_size, bool seekable)
{
    if (report.outcome == images::FileOutcome::images && (report.images.empty() || !report.error.empty()))
        return "images outcome without images, or with an error";
    if (report.outcome != images::FileOutcome::images && report.error.empty())
        return "fault without a message";
    // No member inflates more than the checked megabyte and one byte, and
    // each takes a directory entry of at least 46 bytes. A stream's member
    // of unknown size is inflated to its end, so only seekable inputs are
    // bound here.
    const std::uint64_t members = input_size / 46 + 1;
    if (seekable && report.bytes_inflated > members * (images::checked_end + 1))
        return "inflated past the bound";
    for (const auto& image : report.images) {
        if (std::string failed = check_image_report(image); !failed.empty())
            return failed;
    }
    return {};
}

inline std::string check_images(std::span<const std::uint8_t> data)
{
    images::WorkBuffer work;
    using Mode = system::MemorySource::Mode;
    for (const auto& [mode, chunk] : {std::pair{Mode::seekable, SIZE_MAX}, std::pair{Mode::stream, std::size_t{333}}}) {
        system::MemorySource source(data, mode, chunk);
        const auto report = images::identify_source(source, "fuzz/Input.zip", work);
        if (std::string failed = check_file_report(report, data.size(), mode == Mode::seekable); !failed.empty())
            return (mode == Mode::seekable ? "seekable: " : "stream: ") + failed;
    }
    return {};
}

} // namespace qvr::fuzz
