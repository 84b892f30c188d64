#pragma once
// Small UTF-8 helpers for text the console has already validated.

#include <string>
#include <string_view>

namespace qvr::utf8 {

// Writes the UTF-8 bytes of ch at p and returns the end of them.
inline char* encode(char32_t ch, char* p)
{
    if (ch < 0x80) {
        *p++ = static_cast<char>(ch);
    } else if (ch < 0x800) {
        *p++ = static_cast<char>(0xC0 | (ch >> 6));
        *p++ = static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (ch >> 12));
        *p++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (ch >> 18));
        *p++ = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (ch & 0x3F));
    }
    return p;
}

inline void append(std::string& out, char32_t ch)
{
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(encode(ch, bytes) - bytes));
}

// Decodes the character at pos and advances pos past it. The text is
// well-formed: it comes from the key decoder or from the program's own
// constant texts.
inline char32_t next(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t ch = lead & (0x3F >> extra);
    for (int i = 0; i < extra && pos < text.size(); ++i)
        ch = (ch << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    return ch;
}

} // namespace qvr::utf8
