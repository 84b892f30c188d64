#pragma once
// The rules every report of the image reader keeps, whatever the input:
// checked on arbitrary bytes by the images fuzzer and on its corpus by the
// regression tests. Returns what was broken, or an empty string.
#include <cstdint>
#include <span>
#include <string>

#include <zlib.h>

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
    // Only a member that cannot be read has an error; an image that cannot
    // be checked (short, or a length that does not fit) has none.
    const bool unreadable = image.fault != images::ImageFault::none && image.fault != images::ImageFault::too_short &&
                            image.fault != images::ImageFault::bad_length;
    if (unreadable != image.error.has_value())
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

// A bare image's digest is of the whole input: its stored form is the
// input itself, its big-endian form as long; a report with digests keeps
// every rule of one without.
inline std::string check_digests(const images::FileReport& report, std::span<const std::uint8_t> data)
{
    for (const auto& image : report.images) {
        if (image.digests && (image.fault != images::ImageFault::none && image.fault != images::ImageFault::too_short &&
                              image.fault != images::ImageFault::bad_length))
            return "digest of an image that could not be read";
        if (image.digests && (!image.digests->big_endian.md5 || !image.digests->as_stored.sha256))
            return "digest without the hashes asked for";
        if (image.digests && image.digests->big_endian.size != image.digests->as_stored.size)
            return "the two forms differ in length";
        if (image.member || image.fault != images::ImageFault::none)
            continue;
        if (!image.digests)
            return "bare image without its digest";
        if (image.digests->as_stored.size != data.size() ||
            image.digests->as_stored.crc32 != static_cast<std::uint32_t>(::crc32_z(0, data.data(), data.size())))
            return "stored digest is not the input's";
    }
    return {};
}

inline std::string check_images(std::span<const std::uint8_t> data)
{
    images::WorkBuffer work;
    using Mode = system::MemorySource::Mode;
    for (const auto& [mode, chunk] : {std::pair{Mode::seekable, SIZE_MAX}, std::pair{Mode::stream, std::size_t{333}}}) {
        const char* where = mode == Mode::seekable ? "seekable: " : "stream: ";
        system::MemorySource source(data, mode, chunk);
        const auto report = images::identify_source(source, "fuzz/Input.zip", work);
        if (std::string failed = check_file_report(report, data.size(), mode == Mode::seekable); !failed.empty())
            return where + failed;
        // Digests read members whole, so the bound on inflating is not theirs.
        system::MemorySource again(data, mode, chunk);
        const auto digested = images::identify_source(again, "fuzz/Input.zip", work,
                                                      images::DigestRequest{.verify = true, .sha256 = true});
        if (std::string failed = check_file_report(digested, data.size(), false); !failed.empty())
            return where + ("with digests: " + failed);
        if (std::string failed = check_digests(digested, data); !failed.empty())
            return where + failed;
    }
    return {};
}

} // namespace qvr::fuzz
