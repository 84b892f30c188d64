/*
 * Trims the title from its end, so blanks inside it survive and an all-blank one comes out empty;
 * the other fields are copied from fixed offsets without a length check.
 */
#include "images/header.hpp"

namespace qvr::images {

HeaderFields read_header(std::span<const std::uint8_t> bytes)
{
    HeaderFields fields;
    std::size_t title_end = 0x20 + 20;
    while (title_end > 0x20 && (bytes[title_end - 1] == ' ' || bytes[title_end - 1] == 0))
        --title_end;
    fields.title.assign(bytes.begin() + 0x20, bytes.begin() + static_cast<std::ptrdiff_t>(title_end));
    fields.game_code.assign(bytes.begin() + 0x3B, bytes.begin() + 0x3F);
    fields.version = bytes[0x3F];
    fields.crc = {load_be32(&bytes[0x10]), load_be32(&bytes[0x14])};
    return fields;
}

} // namespace qvr::images
