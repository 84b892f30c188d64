/*
 * Converts names between UTF-8 and UTF-16, and puts the extended-length prefix on long Windows
 * paths. Both conversions go one code point at a time: utf8_to_utf16 hands each result of
 * decode_one to append_utf16, and utf16_to_utf8 joins surrogate pairs before calling append_utf8.
 * Neither reports an error: undecodable bytes become U+FFFD, and lone surrogates pass through both
 * ways, so a name that came from UTF-16 converts back unchanged.
 */
#include "system/wide_text.hpp"

#include <cstdint>

namespace qvr::system {

namespace {

constexpr char16_t replacement = 0xFFFD;
constexpr std::size_t max_path = 260; // MAX_PATH, counting the final NUL

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Takes codes up to 0x10FFFF. Above 0xFFFF it writes a pair: U+1F600 less 0x10000 is 0xF600, whose
// top bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
void append_utf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

void append_utf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// One sequence at text[at]; its length in `length`. Surrogates in their
// three-byte form are taken, as utf16_to_utf8 writes lone ones so.
char32_t decode_one(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // Stays 1 on every failure below, so the caller skips one byte and tries again at the next.
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t count = 0;
    char32_t code = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could only start overlong forms, so they are refused with the stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return replacement;
    }
    if (at + count > text.size())
        return replacement;
    for (std::size_t i = 1; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte))
            return replacement;
        // Each byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
        code = (code << 6) | (byte & 0x3F);
    }
    // Refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that three bytes must reach.
    if (code < least || code > 0x10FFFF)
        return replacement;
    length = count;
    return code;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::u16string utf8_to_utf16(std::string_view text)
{
    std::u16string out;
    // No byte yields more than one unit, so this is enough.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        append_utf16(out, decode_one(text, at, length));
        at += length;
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (is_high_surrogate(unit) && at + 1 < text.size() && is_low_surrogate(text[at + 1])) {
            const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            append_utf8(out, code);
            ++at;
        } else {
            // A lone surrogate lands here and takes the three-byte branch: 0xD800 becomes ED A0
            // 80.
            append_utf8(out, unit);
        }
    }
    return out;
}

std::u16string extended_length_path(std::u16string_view full_path)
{
    // 259 characters still fit, since max_path counts the NUL. The prefixed forms must be tested
    // before the UNC case, as they start with two backslashes too.
    if (full_path.size() < max_path || full_path.starts_with(u"\\\\?\\") || full_path.starts_with(u"\\\\.\\"))
        return std::u16string(full_path);
    if (full_path.starts_with(u"\\\\"))
        return u"\\\\?\\UNC\\" + std::u16string(full_path.substr(2));
    return u"\\\\?\\" + std::u16string(full_path);
}

} // namespace qvr::system
