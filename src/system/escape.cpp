#include "system/escape.hpp"

#include <cstdint>

#include "system/path_parts.hpp"

namespace qvr::system {

namespace {

// The length of the valid UTF-8 sequence at text[at], or 0 when the byte
// there starts none (stray continuation, overlong form, surrogate, beyond
// U+10FFFF, cut short).
std::size_t utf8_sequence_length(std::string_view text, std::size_t at, std::uint32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

void append_hex_escape(std::string& out, char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto value = static_cast<std::uint8_t>(byte);
    out += "\\x";
    out += digits[value >> 4];
    out += digits[value & 0x0F];
}

bool is_control(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

bool is_plain_ascii(char byte) { return byte >= 0x20 && byte < 0x7F && byte != '\\'; }

// With keep_backslash, a backslash is shown as itself rather than doubled.
void append_escaped(std::string& out, std::string_view text, bool keep_backslash)
{
    for (std::size_t at = 0; at < text.size();) {
        // Printable ASCII, the bulk of most names, is taken a run at a time.
        std::size_t plain = at;
        while (plain < text.size() && is_plain_ascii(text[plain]))
            ++plain;
        out.append(text, at, plain - at);
        at = plain;
        if (at == text.size())
            break;
        std::uint32_t code = 0;
        const std::size_t length = utf8_sequence_length(text, at, code);
        if (length == 0 || is_control(code)) {
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i)
                append_hex_escape(out, text[at + i]);
            at += length == 0 ? 1 : length;
        } else if (code == '\\' && !keep_backslash) {
            out += "\\\\";
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
}

} // namespace

void append_escaped_text(std::string& out, std::string_view text) { append_escaped(out, text, false); }

void append_escaped_path(std::string& out, std::string_view path)
{
    // Where a backslash separates folders it is never part of a name, so
    // shown as itself it cannot be taken for an escape's.
    append_escaped(out, path, path_separators().find('\\') != std::string_view::npos);
}

std::string escape_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    append_escaped_text(out, text);
    return out;
}

std::string escape_path(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    append_escaped_path(out, path);
    return out;
}

std::string escape_invalid_utf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = utf8_sequence_length(text, at, code);
        if (length == 0) {
            append_hex_escape(out, text[at]);
            ++at;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

} // namespace qvr::system
