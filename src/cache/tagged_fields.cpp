/*
 * Writes and reads a flat run of tagged fields. A field is a varint tag, a varint length and that
 * many bytes; a number is a varint inside such a payload. The reader consumes its view from the
 * front and stops for good at the first field that does not decode.
 */
#include "cache/tagged_fields.hpp"

namespace qvr::cache {

namespace {

void put_varint(std::string& out, std::uint64_t value)
{
    // Seven bits go out at a time, lowest first, with the top bit set on each byte but the last:
    // 300 becomes 0xAC 0x02.
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Ten bytes carry 64 bits; a longer run, or bits beyond 64, is damage.
std::optional<std::uint64_t> take_varint(std::string_view& bytes)
{
    std::uint64_t value = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
        if (bytes.empty())
            return std::nullopt;
        const auto byte = static_cast<std::uint8_t>(bytes.front());
        bytes.remove_prefix(1);
        const std::uint64_t part = byte & 0x7F;
        // The tenth byte lands at shift 63, where just one bit of the value is left.
        if (shift == 63 && part > 1)
            return std::nullopt;
        value |= part << shift;
        if ((byte & 0x80) == 0)
            return value;
    }
    return std::nullopt;
}

} // namespace

void FieldWriter::number(std::uint32_t tag, std::uint64_t value)
{
    std::string payload;
    put_varint(payload, value);
    // Number 300 under tag 5 is stored as 05 02 AC 02: tag, payload length, payload.
    text(tag, payload);
}

void FieldWriter::text(std::uint32_t tag, std::string_view value)
{
    put_varint(bytes_, tag);
    put_varint(bytes_, value.size());
    bytes_.append(value);
}

std::optional<Field> FieldReader::next()
{
    if (rest_.empty() || damaged_)
        return std::nullopt;
    const auto tag = take_varint(rest_);
    const auto length = tag ? take_varint(rest_) : std::nullopt;
    // The length is compared as 64 bits before anything is cut, so an oversized one cannot be
    // shortened by a cast.
    if (!length || *tag > UINT32_MAX || *length > rest_.size()) {
        damaged_ = true;
        return std::nullopt;
    }
    // The payload is a view into the bytes given to the reader, which must outlive the field.
    Field field{.tag = static_cast<std::uint32_t>(*tag), .payload = rest_.substr(0, *length)};
    rest_.remove_prefix(*length);
    return field;
}

std::optional<std::uint64_t> number_of(std::string_view payload)
{
    auto value = take_varint(payload);
    // Bytes left after the integer mean the payload is not one number; an empty payload already
    // fails in take_varint.
    if (!payload.empty())
        return std::nullopt;
    return value;
}

} // namespace qvr::cache
