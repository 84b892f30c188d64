/*
 * Turns the raw text of a DAT's fields into a checked Catalogue. Games and roms are appended in
 * file order, and a game owns the run of roms added after it, so begin_game comes before
 * set_description and add_rom. Text and hashes are copied into one arena and referred to by
 * offset. Builders for later pieces of a file can be joined on with append, which shifts those
 * offsets and indices, and finish then builds the rom index and gives the catalogue away.
 */
#include "catalogues/catalogue_builder.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "catalogues/dat_error.hpp"
#include "catalogues/dat_limits.hpp"
#include "catalogues/hex_text.hpp"

namespace qvr::catalogues {

std::optional<RomField> rom_field(std::string_view key)
{
    // Keys are matched exactly, case included. Two of them lead to the status field.
    static constexpr std::pair<std::string_view, RomField> fields[] = {
        {"name", RomField::name},     {"size", RomField::size},   {"crc", RomField::crc},
        {"md5", RomField::md5},       {"sha1", RomField::sha1},   {"sha256", RomField::sha256},
        {"status", RomField::status}, {"flags", RomField::status}};
    for (const auto& [name, field] : fields)
        if (key == name)
            return field;
    return std::nullopt;
}

namespace {

TextRef& header_field(DatHeader& header, HeaderField field)
{
    switch (field) {
    case HeaderField::name: return header.name;
    case HeaderField::description: return header.description;
    case HeaderField::version: return header.version;
    case HeaderField::date: return header.date;
    // Author is returned after the switch, so that every path through the function yields a
    // reference.
    case HeaderField::author: break;
    }
    return header.author;
}

// An empty reference means "not given" and stays as it is. Otherwise only the offset shifts:
// offset 10 moved by 100 is 110, with the length unchanged.
TextRef moved(TextRef ref, std::uint32_t by) { return ref.length != 0 ? TextRef{ref.offset + by, ref.length} : ref; }

// A decimal size; nullopt for anything else, and for one past the bound.
std::optional<std::uint64_t> parse_size(std::string_view text, bool& out_of_range)
{
    out_of_range = false;
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Once past the bound the value is left alone, so a long run of digits does not go on
        // multiplying it.
        if (!out_of_range)
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > max_rom_size)
            out_of_range = true;
    }
    if (out_of_range)
        return std::nullopt;
    return value;
}

RomStatus parse_status(std::string_view text)
{
    if (text == "baddump")
        return RomStatus::baddump;
    if (text == "nodump")
        return RomStatus::nodump;
    if (text == "verified")
        return RomStatus::verified;
    // "good", and any word a newer catalogue tool may add: the rom is listed.
    return RomStatus::good;
}

} // namespace

TextRef CatalogueBuilder::keep(std::string_view value, const FaultPlace& at)
{
    // Checked before the copy, so an overlong value never enters the arena.
    if (value.size() > max_value_bytes)
        throw DatError(at.where(), "a value longer than " + std::to_string(max_value_bytes) + " bytes");
    return catalogue_.arena_.add(value);
}

TextRef CatalogueBuilder::keep_hash(std::string_view hex, std::size_t bytes, const char* what, const FaultPlace& at)
{
    if (hex.empty())
        return {}; // given empty: not given
    // Two hex digits make a byte: 32 digits for the 16 bytes of an MD5, 64 for the 32 of a
    // SHA-256.
    if (hex.size() != bytes * 2)
        throw DatError(at.where(),
                       std::string(what) + " of the wrong length (" +
                           (hex.size() > max_value_bytes ? std::string("over ") + std::to_string(max_value_bytes)
                                                         : std::to_string(hex.size())) +
                           " digits, not " + std::to_string(bytes * 2) + ")");
    // Sized for the longest hash, a SHA-256; shorter ones use just the front, so bytes must not
    // exceed 32.
    std::array<std::uint8_t, 32> value{};
    if (!parse_hex(hex, std::span(value).first(bytes)))
        throw DatError(at.where(), std::string(what) + " that is not hex");
    return catalogue_.arena_.add(std::span<const std::uint8_t>(value).first(bytes));
}

void CatalogueBuilder::set_header(HeaderField field, std::string_view value, const FaultPlace& at)
{
    header_field(catalogue_.header_, field) = keep(value, at);
    // Marked even when the value is empty, so that in append an empty value from a later piece
    // replaces an earlier one, just as a second call here would.
    header_given_[static_cast<std::size_t>(field)] = true;
}

void CatalogueBuilder::begin_game(std::string_view name, const FaultPlace& at)
{
    if (catalogue_.games_.size() >= max_games)
        throw DatError(at.where(), "more than " + std::to_string(max_games) + " games");
    if (name.empty())
        throw DatError(at.where(), "a game without a name");
    DatGame game;
    game.name = keep(name, at);
    // The game's roms will start where the list ends now. This holds because roms are only ever
    // added at the end, for the latest game.
    game.first_rom = static_cast<std::uint32_t>(catalogue_.roms_.size());
    catalogue_.games_.push_back(game);
    in_game_ = true;
}

void CatalogueBuilder::set_description(std::string_view value, const FaultPlace& at)
{
    // Needs a game already begun: back() on an empty list is undefined. A second description
    // replaces the first.
    catalogue_.games_.back().description = keep(value, at);
}

void CatalogueBuilder::add_rom(const RomFields& fields, const FaultPlace& at)
{
    // Every check comes before the rom is pushed, so a throw leaves the lists of games and roms as
    // they were, though text already kept stays in the arena.
    if (catalogue_.roms_.size() >= max_roms)
        throw DatError(at.where(), "more than " + std::to_string(max_roms) + " roms");
    if (fields[RomField::name].empty())
        throw DatError(at.where(), "a rom without a name");
    // Asks whether a size was given, not whether it is empty: an empty one goes on to parse_size
    // and is reported as not a decimal number.
    if (!fields.given(RomField::size))
        throw DatError(at.where(), "a rom without a size");
    DatRom rom;
    rom.status = parse_status(fields[RomField::status]);
    bool out_of_range = false;
    const auto size = parse_size(fields[RomField::size], out_of_range);
    // parse_size returns nullopt for both kinds of failure, so the flag is looked at first to give
    // the right message.
    if (out_of_range)
        throw DatError(at.where(), "a rom size out of range");
    if (!size)
        throw DatError(at.where(), "a rom size that is not a decimal number");
    rom.size = *size;
    if (const std::string_view crc_text = fields[RomField::crc]; !crc_text.empty()) {
        if (crc_text.size() != 8)
            throw DatError(at.where(), "a CRC-32 of the wrong length (" +
                                           (crc_text.size() > max_value_bytes
                                                ? std::string("over ") + std::to_string(max_value_bytes)
                                                : std::to_string(crc_text.size())) +
                                           " digits, not 8)");
        const auto crc = parse_hex32(crc_text);
        if (!crc)
            throw DatError(at.where(), "a CRC-32 that is not hex");
        rom.crc = *crc;
        // Tells a real CRC-32 of 00000000 from one that was not given, as crc is zero in both
        // cases.
        rom.has_crc = true;
    } else if (rom.status != RomStatus::nodump) {
        // Only a nodump rom may go without; a baddump still needs its CRC-32.
        throw DatError(at.where(), "a rom without a CRC-32");
    }
    rom.md5 = keep_hash(fields[RomField::md5], 16, "an MD5", at);
    rom.sha1 = keep_hash(fields[RomField::sha1], 20, "a SHA-1", at);
    rom.sha256 = keep_hash(fields[RomField::sha256], 32, "a SHA-256", at);
    catalogue_.gives_sha256_ = catalogue_.gives_sha256_ || rom.sha256.length != 0;
    rom.name = keep(fields[RomField::name], at);
    // The latest game is the owner, so begin_game must have run: with no games the subtraction
    // would wrap round.
    rom.game = static_cast<std::uint32_t>(catalogue_.games_.size() - 1);
    catalogue_.roms_.push_back(rom);
    // Kept in step with the push above, since roms_of cuts the game's roms out by first_rom and
    // rom_count.
    ++catalogue_.games_.back().rom_count;
}

void CatalogueBuilder::end_game() { in_game_ = false; }

// Joins the pieces in the order given, which must be their order in the file. References and
// indices inside a piece count from its own start, so each is shifted by what this builder held
// before that piece.
void CatalogueBuilder::append(std::span<CatalogueBuilder* const> later)
{
    // The totals are summed first so that each list is given its full room once, instead of
    // growing piece by piece.
    std::size_t games = catalogue_.games_.size(), roms = catalogue_.roms_.size(), text = catalogue_.arena_.size();
    for (const CatalogueBuilder* part : later) {
        games += part->catalogue_.games_.size();
        roms += part->catalogue_.roms_.size();
        text += part->catalogue_.arena_.size();
    }
    catalogue_.games_.reserve(games);
    catalogue_.roms_.reserve(roms);
    catalogue_.arena_.reserve(text);
    for (CatalogueBuilder* part : later) {
        Catalogue& from = part->catalogue_;
        // The bases are read before anything of the piece is added. With 100 bytes, 2 games and 5
        // roms held here, the piece's text at offset 10 moves to 110, its game 0 becomes 2 and its
        // rom 0 becomes 5.
        const std::uint32_t text_base = catalogue_.arena_.size();
        const auto game_base = static_cast<std::uint32_t>(catalogue_.games_.size());
        const auto rom_base = static_cast<std::uint32_t>(catalogue_.roms_.size());
        // The piece's arena goes in as one block, which keeps the distances inside it, so a single
        // base corrects every reference.
        catalogue_.arena_.add(from.arena_.view({0, from.arena_.size()}));
        for (std::size_t f = 0; f < part->header_given_.size(); ++f)
            if (part->header_given_[f]) {
                const auto field = static_cast<HeaderField>(f);
                // Only fields the piece gave are taken; the others keep what an earlier piece set.
                header_field(catalogue_.header_, field) = moved(header_field(from.header_, field), text_base);
                header_given_[f] = true;
            }
        for (DatGame game : from.games_) {
            game.name = moved(game.name, text_base);
            game.description = moved(game.description, text_base);
            game.first_rom += rom_base;
            catalogue_.games_.push_back(game);
        }
        for (DatRom rom : from.roms_) {
            rom.name = moved(rom.name, text_base);
            rom.md5 = moved(rom.md5, text_base);
            rom.sha1 = moved(rom.sha1, text_base);
            rom.sha256 = moved(rom.sha256, text_base);
            rom.game += game_base;
            catalogue_.roms_.push_back(rom);
        }
        catalogue_.gives_sha256_ = catalogue_.gives_sha256_ || from.gives_sha256_;
        // The last piece decides whether a game is still open at the end.
        in_game_ = part->in_game_;
        // Spent: its memory goes before the next piece is copied.
        *part = CatalogueBuilder();
    }
}

Catalogue CatalogueBuilder::finish()
{
    std::vector<RomKey> keys;
    keys.reserve(catalogue_.roms_.size());
    for (std::size_t i = 0; i < catalogue_.roms_.size(); ++i) {
        const DatRom& rom = catalogue_.roms_[i];
        // A nodump rom is left out of the index even when it has a CRC-32, but it stays in the
        // list of roms.
        if (rom.status != RomStatus::nodump && rom.has_crc)
            keys.push_back({rom.size, rom.crc, static_cast<std::uint32_t>(i)});
    }
    // The keys hold positions in roms_, so the roms must not be reordered after this.
    catalogue_.index_ = RomIndex(std::move(keys));
    catalogue_.games_.shrink_to_fit();
    catalogue_.roms_.shrink_to_fit();
    catalogue_.arena_.shrink_to_fit();
    // The move is spelled out because a member is not moved from on return by itself; without it
    // the whole catalogue would be copied.
    return std::move(catalogue_);
}

std::size_t Catalogue::memory() const
{
    // Capacity is counted rather than size, as that is what the vectors have allocated.
    return sizeof(Catalogue) + arena_.memory() + games_.capacity() * sizeof(DatGame) +
           roms_.capacity() * sizeof(DatRom) + index_.memory();
}

} // namespace qvr::catalogues
