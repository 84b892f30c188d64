#include "reports/image_facts.hpp"

#include <cstdio>

#include "images/byte_order.hpp"

namespace qvr {

namespace {

CrcTexts crc_texts(const images::CrcPair& pair) { return {hex8(pair[0]), hex8(pair[1])}; }

std::string unchecked_reason(const images::ImageReport& image)
{
    switch (image.fault) {
    case images::ImageFault::too_short: return "shorter than " + std::to_string(images::checked_end) + " bytes";
    case images::ImageFault::bad_length: return image.error.value_or("bad length");
    default: break;
    }
    return "unknown boot chip";
}

bool unread(images::ImageFault fault)
{
    return fault == images::ImageFault::damaged_member || fault == images::ImageFault::encrypted_member ||
           fault == images::ImageFault::unsupported_member;
}

} // namespace

std::string hex8(std::uint32_t value)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string text(8, '0');
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        *it = digits[value & 0xFu];
        value >>= 4;
    }
    return text;
}

std::string mbit_text(std::uint64_t bytes)
{
    constexpr std::uint64_t bytes_per_mbit = 131072;
    if (bytes % bytes_per_mbit == 0)
        return std::to_string(bytes / bytes_per_mbit) + " Mbit";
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
    if (image.header_crc)
        facts.header_crc = crc_texts(*image.header_crc);
    if (image.cic)
        facts.cic = std::to_string(static_cast<unsigned>(*image.cic));
    if (image.computed_crc)
        facts.computed_crc = crc_texts(*image.computed_crc);

    if (unread(image.fault)) {
        facts.verdict = Verdict::unread;
        facts.status = system::ExitStatus::failed;
    } else if (image.intact) {
        facts.verdict = *image.intact ? Verdict::intact : Verdict::modified;
        facts.status =
            *image.intact && image.release != nullptr ? system::ExitStatus::ok : system::ExitStatus::not_all_found;
    } else {
        facts.verdict = Verdict::unchecked;
        facts.reason = unchecked_reason(image);
        facts.status = system::ExitStatus::not_all_found;
    }
    return facts;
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
