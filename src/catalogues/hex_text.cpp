/*
 * Converts between bytes and hex digits, two digits a byte with the high half first. The 32-bit
 * functions go through the byte ones, putting the most significant byte first whatever the
 * machine's own order, so each undoes the other.
 */
#include "catalogues/hex_text.hpp"

#include <array>

namespace qvr::catalogues {

namespace {

// Each byte's value as a hex digit, or -1: a large DAT has millions of
// digits, and a table spares the comparisons.
constexpr std::array<std::int8_t, 256> digit_values = [] {
    std::array<std::int8_t, 256> values{};
    // Whatever the loops below do not set stays -1 and is refused.
    values.fill(-1);
    for (char c = '0'; c <= '9'; ++c)
        values[static_cast<unsigned char>(c)] = static_cast<std::int8_t>(c - '0');
    for (char c = 'a'; c <= 'f'; ++c) {
        values[static_cast<unsigned char>(c)] = static_cast<std::int8_t>(c - 'a' + 10);
        // Moves the letter to its uppercase twin: 'b' and 'B' both get 11.
        values[static_cast<unsigned char>(c - 'a' + 'A')] = static_cast<std::int8_t>(c - 'a' + 10);
    }
    return values;
}();

// The cast keeps a char above 0x7F from becoming a negative index.
int digit_value(char c) { return digit_values[static_cast<unsigned char>(c)]; }

constexpr std::string_view digits = "0123456789abcdef";

} // namespace

bool parse_hex(std::string_view text, std::span<std::uint8_t> out)
{
    // The length must fit exactly, so an odd number of digits fails, and empty text passes only
    // for an empty out.
    if (text.size() != out.size() * 2)
        return false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = digit_value(text[2 * i]);
        const int low = digit_value(text[2 * i + 1]);
        // On failure out already holds the bytes before the bad pair.
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

std::optional<std::uint32_t> parse_hex32(std::string_view text)
{
    // Takes exactly eight digits, with no prefix and no shortened form.
    std::array<std::uint8_t, 4> bytes{};
    if (!parse_hex(text, bytes))
        return std::nullopt;
    // "0000012c" gives the bytes 0, 0, 1 and 44, hence 256 + 44 = 300.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

std::string hex_text(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string hex32_text(std::uint32_t value)
{
    // Leading zeros are kept: 300 becomes "0000012c".
    const std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(value >> 24),
                                               static_cast<std::uint8_t>(value >> 16),
                                               static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return hex_text(bytes);
}

} // namespace qvr::catalogues
