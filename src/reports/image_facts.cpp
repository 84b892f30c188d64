/*
 * Turns one image's report into the values and the status that the text and JSON writers share.
 * prepare_image formats the fields that were read, leaves the others empty, then judges the image
 * and derives its status from that judgement. file_status runs the same preparation over a file's
 * images and keeps the worst status.
 */
#include "reports/image_facts.hpp"

#include <cstdio>

#include "images/byte_order.hpp"
#include "records/hex8.hpp"

namespace qvr {

namespace {

CrcTexts crc_texts(const images::CrcPair& pair)
{
    // Each view points into a temporary array, so its digits are copied into a string before the
    // statement ends.
    return {std::string(hex8_view(hex8(pair[0]))), std::string(hex8_view(hex8(pair[1])))};
}

} // namespace

std::string mbit_text(std::uint64_t bytes)
{
    constexpr std::uint64_t bytes_per_mbit = 131072;
    if (bytes % bytes_per_mbit == 0)
        return std::to_string(bytes / bytes_per_mbit) + " Mbit";
    // 1052672 bytes over 131072 is 8.03125, written "8.03 Mbit". The largest 64-bit size has 15
    // digits before the point, so the text always fits.
    std::array<char, 32> text{};
    const int length = std::snprintf(text.data(), text.size(), "%.2f Mbit",
                                     static_cast<double>(bytes) / static_cast<double>(bytes_per_mbit));
    return std::string(text.data(), static_cast<std::size_t>(length));
}

ImageFacts prepare_image(const images::ImageReport& image)
{
    ImageFacts facts;
    if (image.byte_order)
        facts.byte_order = images::byte_order_name(*image.byte_order);
    // True only when an order is set, so a writer may dereference byte_order after testing this
    // flag alone.
    facts.order_by_boot_code = image.byte_order && image.order_by_boot_code;
    if (image.header_crc)
        facts.header_crc = crc_texts(*image.header_crc);
    if (image.cic)
        facts.cic = std::to_string(static_cast<unsigned>(*image.cic));
    if (image.computed_crc)
        facts.computed_crc = crc_texts(*image.computed_crc);

    facts.judgement = images::judge(image);
    facts.status = image_status(image, facts.judgement);
    return facts;
}

system::ExitStatus image_status(const images::ImageReport& image, const images::Judgement& judgement)
{
    switch (judgement.verdict) {
    case images::Verdict::intact:
        // An intact image that matches no release still counts as not found.
        return image.release != nullptr ? system::ExitStatus::ok : system::ExitStatus::not_all_found;
    case images::Verdict::cannot_be_read: return system::ExitStatus::failed;
    default: return system::ExitStatus::not_all_found;
    }
}

system::ExitStatus file_status(const images::FileReport& report)
{
    if (report.outcome != images::FileOutcome::images)
        return system::ExitStatus::failed;
    system::ExitStatus status = system::ExitStatus::ok;
    for (const images::ImageReport& image : report.images)
        status = worse(status, prepare_image(image).status);
    return status;
}

} // namespace qvr
