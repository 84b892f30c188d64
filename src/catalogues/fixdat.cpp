/*
 * Builds the XML text of a DAT listing the roms still to be found. For each source in turn, the
 * tally picks the games and their missing roms, and the catalogue supplies names, sizes and
 * hashes. Every value passes through xml_escaped on its way out, which keeps the document well
 * formed whatever bytes a catalogue or file name holds.
 */
#include "catalogues/fixdat.hpp"

#include "catalogues/dat_limits.hpp"
#include "catalogues/hex_text.hpp"

namespace qvr::catalogues {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t utf8_length(std::string_view text, std::size_t at)
{
    // Read as unsigned, since a signed char would make bytes from 0x80 up negative and fail the
    // range tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // These bounds are for the second byte only, the one whose range depends on the lead; later
    // bytes are always 0x80 to 0xBF.
    unsigned int low = 0x80;
    unsigned int high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // ASCII ends here too, so callers must handle bytes below 0x80 themselves.
        return 0;
    }
    // Must precede the reads of the following bytes, which would otherwise run past the end of
    // text.
    if (text.size() - at < length)
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    // U+FFFE and U+FFFF are UTF-8 that no XML document may hold.
    if (lead == 0xEF && byte(at + 1) == 0xBF && byte(at + 2) >= 0xBE)
        return 0;
    return length;
}

void add_attribute(std::string& out, std::string_view name, std::string_view value)
{
    // The name is written as it stands; only the value is escaped.
    out += ' ';
    out += name;
    out += "=\"";
    out += xml_escaped(value);
    out += '"';
}

void add_element(std::string& out, std::string_view indent, std::string_view name, std::string_view value)
{
    out += indent;
    out += '<';
    out += name;
    out += '>';
    out += xml_escaped(value);
    out += "</";
    out += name;
    out += ">\n";
}

void add_rom(std::string& out, const Catalogue& catalogue, const DatRom& rom)
{
    out += "\t\t<rom";
    add_attribute(out, "name", catalogue.text(rom.name));
    add_attribute(out, "size", std::to_string(rom.size));
    add_attribute(out, "crc", hex32_text(rom.crc));
    // A length of 0 means the catalogue gives no such hash, and the attribute is left out rather
    // than written empty.
    if (rom.md5.length)
        add_attribute(out, "md5", hex_text(catalogue.bytes(rom.md5)));
    if (rom.sha1.length)
        add_attribute(out, "sha1", hex_text(catalogue.bytes(rom.sha1)));
    if (rom.sha256.length)
        add_attribute(out, "sha256", hex_text(catalogue.bytes(rom.sha256)));
    // Only a bad dump needs a status: missing_roms has already left out the nodump roms.
    if (rom.status == RomStatus::baddump)
        add_attribute(out, "status", "baddump");
    out += "/>\n";
}

void add_game(std::string& out, const Catalogue& catalogue, const DatTally& tally, std::uint32_t g)
{
    const DatGame& game = catalogue.games()[g];
    out += "\t<game";
    add_attribute(out, "name", catalogue.text(game.name));
    out += ">\n";
    if (game.description.length)
        add_element(out, "\t\t", "description", catalogue.text(game.description));
    // For a missing game this lists every rom that was dumped; for an incomplete one, only those
    // not found.
    for (const std::uint32_t r : tally.missing_roms(catalogue, g))
        add_rom(out, catalogue, catalogue.roms()[r]);
    out += "\t</game>\n";
}

// "name (file)", or the file alone for a catalogue without a name.
std::string source_title(const FixdatSource& source)
{
    const std::string_view name = source.catalogue.text(source.catalogue.header().name);
    if (name.empty())
        return std::string(source.file);
    return std::string(name) + " (" + std::string(source.file) + ")";
}

} // namespace

std::string xml_escaped(std::string_view text)
{
    // What a reader decodes is held to max_value_bytes: a replacement takes
    // three bytes where the byte it replaces took one, so the clean text is
    // cut at that bound, between characters.
    std::string out;
    // Only a first guess: references and replacements make the result longer than the text.
    out.reserve(text.size());
    std::size_t decoded = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        std::string_view character = text.substr(at, 1);
        if (c >= 0x80) {
            length = utf8_length(text, at);
            character = length == 0 ? replacement : text.substr(at, length);
            // A bad sequence costs one byte, and the next byte is judged afresh: 0xE2 0x82
            // followed by "A" becomes two replacements and then "A".
            length = length == 0 ? 1 : length;
        } else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            character = replacement;
        }
        // The bound counts what a reader decodes, not what is written: 4096 ampersands all fit,
        // though they take 20,480 bytes here. At 4095 a three-byte character would reach 4098, so
        // the text ends before it.
        if (decoded + character.size() > max_value_bytes)
            break;
        decoded += character.size();
        at += length;
        // A character of several bytes is switched on as 0 and copied whole by the default case.
        switch (character.size() == 1 ? character[0] : 0) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Raw tabs and line breaks in an attribute are read back as spaces, and a raw carriage
        // return in an element as a newline; references keep them as they were.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += character;
        }
    }
    return out;
}

std::string write_fixdat(std::span<const FixdatSource> sources, std::string_view date)
{
    std::string titles;
    for (const FixdatSource& source : sources)
        titles += (titles.empty() ? "" : "; ") + source_title(source);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<datafile>\n\t<header>\n";
    add_element(out, "\t\t", "name", "fixdat");
    // The titles are cut at max_value_bytes like any other value, so a long list of sources loses
    // its tail.
    add_element(out, "\t\t", "description", "Games missing or incomplete in " + titles);
    add_element(out, "\t\t", "version", date);
    add_element(out, "\t\t", "date", date);
    add_element(out, "\t\t", "author", "qvrinfo");
    out += "\t</header>\n";
    for (const FixdatSource& source : sources)
        for (std::uint32_t g = 0; g < source.catalogue.games().size(); ++g) {
            const GameState state = source.tally.state(g);
            // Had and uncounted games are passed over; when no game is lacking, the result is
            // still a whole document with just its header.
            if (state == GameState::missing || state == GameState::incomplete)
                add_game(out, source.catalogue, source.tally, g);
        }
    out += "</datafile>\n";
    return out;
}

} // namespace qvr::catalogues
