#include "catalogues/xml_pieces.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <expat.h>

#include "catalogues/xml_dat_parser.hpp"

namespace qvr::catalogues {

namespace {

struct RootTag {
    std::size_t end = 0; // the byte past its start tag
    std::string name;
};

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// The root's start tag, found by a parser that stops there, and at any
// entity: whatever comes before the root, the one parse reports.
std::optional<RootTag> find_root(std::span<const std::uint8_t> text)
{
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throw std::bad_alloc();
    struct Search {
        XML_Parser parser;
        std::optional<RootTag> root;
    } search{parser.get(), std::nullopt};
    XML_SetUserData(parser.get(), &search);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartElementHandler(parser.get(), [](void* data, const XML_Char* name, const XML_Char**) {
        auto* found = static_cast<Search*>(data);
        const auto end = XML_GetCurrentByteIndex(found->parser) + XML_GetCurrentByteCount(found->parser);
        found->root = RootTag{static_cast<std::size_t>(end), name};
        XML_StopParser(found->parser, XML_FALSE);
    });
    XML_SetEntityDeclHandler(parser.get(), [](void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                              const XML_Char*, const XML_Char*, const XML_Char*) {
        XML_StopParser(static_cast<Search*>(data)->parser, XML_FALSE);
    });
    // The head is short: small slices, so that expat's copy of them is too.
    constexpr std::size_t slice = 4096;
    for (std::size_t at = 0; at < text.size() && !search.root; at += slice) {
        const std::span<const std::uint8_t> part = text.subspan(at, std::min(slice, text.size() - at));
        if (XML_Parse(parser.get(), reinterpret_cast<const char*>(part.data()), static_cast<int>(part.size()),
                      XML_FALSE) != XML_STATUS_OK)
            break;
    }
    return search.root;
}

// Whether a game (or machine) element starts at text[at].
bool game_starts(std::span<const std::uint8_t> text, std::size_t at)
{
    for (const std::string_view tag : {std::string_view("<game"), std::string_view("<machine")}) {
        if (text.size() - at <= tag.size() || std::memcmp(text.data() + at, tag.data(), tag.size()) != 0)
            continue;
        const std::uint8_t next = text[at + tag.size()];
        if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '>' || next == '/')
            return true;
    }
    return false;
}

// The first game at or past from that opens a line: where a cut is likely
// to fall between the root's children. npos where there is none.
std::size_t game_opening_a_line(std::span<const std::uint8_t> text, std::size_t from)
{
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '\n', text.size() - from);
        if (found == nullptr)
            break;
        std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - text.data()) + 1;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        if (at < text.size() && game_starts(text, at))
            return at;
        from = at;
    }
    return std::string::npos;
}

struct Piece {
    std::size_t begin = 0, end = 0;
    CatalogueBuilder builder;
    bool clean = false; // read without a fault, and ended between elements under the root
};

void parse_piece(Piece& piece, std::span<const std::uint8_t> text, const RootTag& root)
{
    const bool last = piece.end == text.size();
    XmlDatParser parser(piece.builder);
    // The head again, for the state of the parse where the piece starts.
    if (piece.begin != 0 && !parser.parse(text.first(root.end), false))
        return;
    if (!parser.parse(text.subspan(piece.begin, piece.end - piece.begin), last))
        return;
    // Closing the root ends the parse cleanly only where the piece ended
    // between its children: not inside a comment, a tag or a child.
    const std::string close = "</" + root.name + ">";
    piece.clean = last || (parser.parse({reinterpret_cast<const std::uint8_t*>(close.data()), close.size()}, true) &&
                           parser.depth() == 0);
}

std::vector<Piece> cut(std::span<const std::uint8_t> text, const RootTag& root, std::size_t count)
{
    std::vector<Piece> pieces(1);
    for (std::size_t i = 1; i < count; ++i) {
        const std::size_t from = std::max<std::size_t>({text.size() / count * i, root.end, pieces.back().begin + 1});
        const std::size_t at = game_opening_a_line(text, from);
        if (at == std::string::npos)
            break;
        pieces.back().end = at;
        pieces.emplace_back().begin = at;
    }
    pieces.back().end = text.size();
    return pieces;
}

} // namespace

std::optional<Catalogue> read_xml_in_pieces(std::vector<std::uint8_t>& file, unsigned threads, std::size_t piece_bytes)
{
    const std::span<const std::uint8_t> text = file;
    const std::size_t count = std::min<std::size_t>(threads, text.size() / std::max<std::size_t>(piece_bytes, 1));
    if (count < 2)
        return std::nullopt;
    const std::optional<RootTag> root = find_root(text);
    if (!root)
        return std::nullopt;
    std::vector<Piece> pieces = cut(text, *root, count);
    if (pieces.size() < 2)
        return std::nullopt;

    std::vector<std::exception_ptr> failures(pieces.size()); // no memory, no thread
    {
        std::vector<std::jthread> workers;
        workers.reserve(pieces.size() - 1);
        const auto run = [&](std::size_t i) {
            try {
                parse_piece(pieces[i], text, *root);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        };
        // A piece no thread could be had for stays unread, and so not clean.
        try {
            for (std::size_t i = 1; i < pieces.size(); ++i)
                workers.emplace_back(run, i);
        } catch (const std::system_error&) {
        }
        run(0);
    }

    std::size_t games = 0, roms = 0;
    std::vector<CatalogueBuilder*> later;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (failures[i])
            std::rethrow_exception(failures[i]);
        games += pieces[i].builder.game_count();
        roms += pieces[i].builder.rom_count();
        if (!pieces[i].clean || games > max_games || roms > max_roms)
            return std::nullopt;
        if (i != 0)
            later.push_back(&pieces[i].builder);
    }
    file = {};
    pieces[0].builder.append(later);
    return std::move(pieces[0].builder).finish();
}

} // namespace qvr::catalogues
