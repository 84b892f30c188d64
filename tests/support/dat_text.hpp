#pragma once
// Catalogue files written by the tests, and read back in memory.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalogues/byte_input.hpp"
#include "catalogues/catalogue.hpp"
#include "catalogues/dat_error.hpp"
#include "catalogues/dat_readers.hpp"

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

} // namespace qvr::test
