// The XML format: held whole and parsed in pieces where it is small enough
// and more than one core is given, else parsed in one stream.
#include <cstring>
#include <vector>

#include "catalogues/dat_readers.hpp"
#include "catalogues/xml_dat_parser.hpp"
#include "catalogues/xml_pieces.hpp"

namespace qvr::catalogues {

namespace {

constexpr std::size_t chunk_bytes = 256 * 1024;

// Up to limit bytes of the input, and whether they are all of it.
std::vector<std::uint8_t> read_up_to(InputBuffer& input, std::size_t limit, bool& whole)
{
    std::vector<std::uint8_t> text;
    whole = false;
    if (const std::optional<std::uint64_t> expected = input.size_left(); expected && *expected < limit)
        text.reserve(static_cast<std::size_t>(*expected) + 1);
    while (text.size() < limit) {
        const std::size_t size = text.size();
        const std::size_t room = text.capacity() > size ? text.capacity() - size : chunk_bytes;
        text.resize(size + std::min(room, limit - size));
        const std::size_t got = input.read(std::span(text).subspan(size));
        text.resize(size + got);
        if (got == 0) {
            whole = true;
            break;
        }
    }
    return text;
}

} // namespace

Catalogue read_xml_dat(InputBuffer& input, const ReadOptions& options)
{
    bool whole = false;
    std::vector<std::uint8_t> text =
        read_up_to(input, options.threads > 1 ? options.pieces_up_to : std::size_t{0}, whole);
    if (whole)
        if (auto catalogue = read_xml_in_pieces(text, options.threads, options.piece_bytes))
            return std::move(*catalogue);

    CatalogueBuilder builder;
    XmlDatParser parser(builder);
    if (!parser.parse(text, false))
        parser.fail();
    // Parsed: its memory goes before the rest is read.
    text.clear();
    text.shrink_to_fit();
    for (;;) {
        const std::span<std::uint8_t> chunk = parser.buffer(chunk_bytes);
        const std::size_t got = input.read(chunk);
        if (!parser.parse_buffer(got, got == 0))
            parser.fail();
        if (got == 0)
            break;
    }
    if (!parser.seen_root())
        throw DatError(at_line(1), "not a DAT file");
    return std::move(builder).finish();
}

} // namespace qvr::catalogues
