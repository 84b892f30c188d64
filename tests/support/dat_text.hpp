#pragma once
// Catalogue files written by the tests, and read back in memory.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogues/byte_input.hpp"
#include "catalogues/catalogue.hpp"
#include "catalogues/dat_error.hpp"
#include "catalogues/dat_readers.hpp"
#include "support/image_builder.hpp"

namespace qvr::test {

inline catalogues::Catalogue read_dat_text(std::string_view text)
{
    catalogues::MemoryInput input({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return catalogues::read_dat(input);
}

// "line 3: a rom without a size", or "" when the text reads.
inline std::string dat_error_of(std::string_view text)
{
    try {
        read_dat_text(text);
    } catch (const catalogues::DatError& error) {
        return error.where + ": " + error.what();
    }
    return "";
}

// Eight hex digits, as catalogues write a CRC-32.
inline std::string crc_hex(std::uint32_t crc)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, crc >>= 4)
        text[static_cast<std::size_t>(i)] = digits[crc & 15];
    return text;
}

// One <rom> element listing bytes, with any attributes beyond size and CRC-32.
inline std::string xml_rom(std::string_view name, std::span<const std::uint8_t> bytes, std::string_view attributes = "")
{
    std::string text = "<rom name=\"";
    text += name;
    text += "\" size=\"" + std::to_string(bytes.size()) + "\" crc=\"" + crc_hex(crc32_of(bytes)) + "\"";
    if (!attributes.empty()) {
        text += ' ';
        text += attributes;
    }
    return text + "/>";
}

// A whole datafile: its header's name, then each game as name and roms.
inline std::string xml_datafile(std::string_view name, const std::vector<std::pair<std::string, std::string>>& games)
{
    std::string text = "<?xml version=\"1.0\"?>\n<datafile>\n<header><name>";
    text += name;
    text += "</name><description>";
    text += name;
    text += " (tests)</description><version>1</version></header>\n";
    for (const auto& [game, roms] : games)
        text += "<game name=\"" + game + "\"><description>" + game + "</description>" + roms + "</game>\n";
    return text + "</datafile>\n";
}

} // namespace qvr::test
