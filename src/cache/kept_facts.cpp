#include "cache/kept_facts.hpp"

#include <array>

#include "cache/kept_digests.hpp"
#include "cache/tagged_fields.hpp"
#include "images/image_report.hpp"
#include "system/path_parts.hpp"

namespace qvr::cache {

namespace {

// Tags of a file's fields. New fields take new tags; a tag is never reused.
// The end field closes every report: bytes cut short at a field's
// boundary are told from a whole report.
enum FileTag : std::uint32_t { file_outcome = 1, file_error = 2, file_image = 3, file_end = 15 };

// Tags of an image's fields; a field that was not read is left out.
enum ImageTag : std::uint32_t {
    image_member = 1,
    image_fault = 2,
    image_error = 3,
    image_byte_order = 4,
    image_size = 5,
    image_title = 6,
    image_game_code = 7,
    image_version = 8,
    image_header_crc = 9,
    image_cic = 10,
    image_computed_crc = 11,
    image_intact = 12,
    image_order_by_boot_code = 13,
    image_digests = 14,
};

// The kept number of each value is its place here, never its number in the
// enum, so an enum that grows or is reordered leaves kept entries readable.
// A value missing here is not kept: such a file is read again each time.
constexpr std::array kept_outcomes = {
    images::FileOutcome::images,      images::FileOutcome::not_image,
    images::FileOutcome::empty,       images::FileOutcome::no_image_in_archive,
    images::FileOutcome::unreadable,  images::FileOutcome::damaged,
    images::FileOutcome::unsupported,
};
constexpr std::array kept_faults = {
    images::ImageFault::none,           images::ImageFault::too_short,        images::ImageFault::bad_length,
    images::ImageFault::damaged_member, images::ImageFault::encrypted_member, images::ImageFault::unsupported_member,
    images::ImageFault::crc_mismatch,
};
constexpr std::array kept_orders = {images::ByteOrder::big_endian, images::ByteOrder::byte_swapped,
                                    images::ByteOrder::little_endian};

template <typename Enum, std::size_t N>
std::optional<std::uint64_t> kept_number(const std::array<Enum, N>& kept, Enum value)
{
    for (std::size_t i = 0; i < N; ++i)
        if (kept[i] == value)
            return i;
    return std::nullopt;
}

template <typename Enum, std::size_t N>
std::optional<Enum> kept_value(const std::array<Enum, N>& kept, std::uint64_t number)
{
    if (number >= N)
        return std::nullopt;
    return kept[number];
}

std::uint64_t crc_pair_number(const images::CrcPair& pair) { return (std::uint64_t{pair[0]} << 32) | pair[1]; }

images::CrcPair crc_pair_of(std::uint64_t number)
{
    return {static_cast<std::uint32_t>(number >> 32), static_cast<std::uint32_t>(number)};
}

// Empty when the image holds a value the kept form has no number for.
std::string encode_image(const images::ImageReport& image)
{
    FieldWriter out;
    const auto fault = kept_number(kept_faults, image.fault);
    const auto order = image.byte_order ? kept_number(kept_orders, *image.byte_order) : std::nullopt;
    if (!fault || (image.byte_order && !order))
        return {};
    if (image.member)
        out.text(image_member, *image.member);
    out.number(image_fault, *fault);
    if (image.error)
        out.text(image_error, *image.error);
    if (order)
        out.number(image_byte_order, *order);
    if (image.order_by_boot_code)
        out.number(image_order_by_boot_code, 1);
    if (image.size)
        out.number(image_size, *image.size);
    if (image.title)
        out.text(image_title, *image.title);
    if (image.game_code)
        out.text(image_game_code, *image.game_code);
    if (image.version)
        out.number(image_version, *image.version);
    if (image.header_crc)
        out.number(image_header_crc, crc_pair_number(*image.header_crc));
    if (image.cic)
        out.number(image_cic, static_cast<std::uint64_t>(*image.cic));
    if (image.computed_crc)
        out.number(image_computed_crc, crc_pair_number(*image.computed_crc));
    if (image.intact)
        out.number(image_intact, *image.intact ? 1 : 0);
    if (image.digests)
        out.text(image_digests, encode_digests(*image.digests));
    return out.bytes();
}

std::optional<images::BootChip> chip_of(std::uint64_t number)
{
    switch (number) {
    case 6101: return images::BootChip::c6101;
    case 6102: return images::BootChip::c6102;
    case 6103: return images::BootChip::c6103;
    case 6105: return images::BootChip::c6105;
    case 6106: return images::BootChip::c6106;
    default: return std::nullopt;
    }
}

// Sets one field of the image from its kept form; false when it is out of range.
bool set_image_field(images::ImageReport& image, const Field& field)
{
    if (field.tag == image_member || field.tag == image_error || field.tag == image_title ||
        field.tag == image_game_code) {
        std::string text(field.payload);
        if (field.tag == image_member)
            image.member = std::move(text);
        else if (field.tag == image_error)
            image.error = std::move(text);
        else if (field.tag == image_title)
            image.title = std::move(text);
        else
            image.game_code = std::move(text);
        return true;
    }
    if (field.tag == image_digests) {
        image.digests = decode_digests(field.payload);
        return image.digests.has_value();
    }
    const auto number = number_of(field.payload);
    if (!number)
        return field.tag > image_digests; // a later field may be no number
    switch (field.tag) {
    case image_fault: {
        const auto fault = kept_value(kept_faults, *number);
        image.fault = fault.value_or(images::ImageFault::none);
        return fault.has_value();
    }
    case image_byte_order: image.byte_order = kept_value(kept_orders, *number); return image.byte_order.has_value();
    case image_order_by_boot_code: image.order_by_boot_code = *number == 1; return *number == 1;
    case image_size: image.size = *number; return true;
    case image_version:
        if (*number > 0xFF)
            return false;
        image.version = static_cast<std::uint8_t>(*number);
        return true;
    case image_header_crc: image.header_crc = crc_pair_of(*number); return true;
    case image_cic: image.cic = chip_of(*number); return image.cic.has_value();
    case image_computed_crc: image.computed_crc = crc_pair_of(*number); return true;
    case image_intact:
        if (*number > 1)
            return false;
        image.intact = *number == 1;
        return true;
    default: return true; // a later field this build does not know
    }
}

// Fills image, made where it is kept; false for damaged bytes.
bool decode_image(std::string_view bytes, std::string_view name, images::ImageReport& image)
{
    image.file = std::string(name);
    FieldReader in(bytes);
    while (const auto field = in.next())
        if (!set_image_field(image, *field))
            return false;
    // A message comes only with a fault, as the reader makes them.
    return !in.damaged() && (!image.error || image.fault != images::ImageFault::none);
}

} // namespace

std::string encode_facts(const images::FileReport& report)
{
    FieldWriter out;
    const auto outcome = kept_number(kept_outcomes, report.outcome);
    if (!outcome)
        return {};
    out.number(file_outcome, *outcome);
    if (!report.error.empty())
        out.text(file_error, report.error);
    for (const images::ImageReport& image : report.images) {
        std::string kept = encode_image(image);
        if (kept.empty())
            return {};
        out.text(file_image, kept);
    }
    out.number(file_end, report.images.size());
    return static_cast<char>(kept_facts_format) + out.bytes();
}

std::optional<images::FileReport> decode_facts(std::string_view bytes, std::string_view name)
{
    if (bytes.empty() || static_cast<std::uint8_t>(bytes.front()) != kept_facts_format)
        return std::nullopt;
    images::FileReport report;
    report.file = std::string(name);
    const std::string_view archive_name = system::last_path_part(name);
    FieldReader in(bytes.substr(1));
    bool has_outcome = false;
    bool ended = false;
    while (const auto field = in.next()) {
        if (ended)
            return std::nullopt; // nothing follows the end
        if (field->tag == file_end) {
            ended = number_of(field->payload) == report.images.size();
            if (!ended)
                return std::nullopt;
        } else if (field->tag == file_outcome) {
            const auto number = number_of(field->payload);
            const auto outcome = number ? kept_value(kept_outcomes, *number) : std::nullopt;
            if (!outcome)
                return std::nullopt;
            report.outcome = *outcome;
            has_outcome = true;
        } else if (field->tag == file_error) {
            report.error = std::string(field->payload);
        } else if (field->tag == file_image) {
            images::ImageReport& image = report.images.emplace_back();
            if (!decode_image(field->payload, name, image))
                return std::nullopt;
            images::match_release(image, image.member ? archive_name : std::string_view{});
        }
    }
    const bool images_outcome = report.outcome == images::FileOutcome::images;
    if (in.damaged() || !ended || !has_outcome || images_outcome != report.error.empty())
        return std::nullopt;
    return report;
}

} // namespace qvr::cache
