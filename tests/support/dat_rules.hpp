#pragma once
// What must hold of any bytes read as a DAT, for the fuzz target and its
// replayed seeds: either one fault with where and what, or a catalogue whose
// parts agree with each other, held within three times the text's size,
// and whose fixdat (every counted game missing) reads back; and the same
// answer whether the text is read in one parse or in pieces at once.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/byte_input.hpp"
#include "catalogues/dat_error.hpp"
#include "catalogues/dat_readers.hpp"
#include "catalogues/dat_tally.hpp"
#include "catalogues/fixdat.hpp"
#include "catalogues/hex_text.hpp"

namespace qvr::fuzz {

inline std::string check_catalogue(const catalogues::Catalogue& dat, std::size_t text_size)
{
    std::uint32_t next_rom = 0;
    for (std::uint32_t g = 0; g < dat.games().size(); ++g) {
        const catalogues::DatGame& game = dat.games()[g];
        if (game.first_rom != next_rom || dat.text(game.name).empty())
            return "game " + std::to_string(g) + " out of place or unnamed";
        for (const catalogues::DatRom& rom : dat.roms_of(game))
            if (rom.game != g || dat.text(rom.name).empty())
                return "a rom of game " + std::to_string(g) + " not its own";
        next_rom += game.rom_count;
    }
    if (next_rom != dat.roms().size())
        return "roms outside every game";
    for (std::uint32_t r = 0; r < dat.roms().size(); ++r) {
        const catalogues::DatRom& rom = dat.roms()[r];
        const auto keys = dat.index().find(rom.size, rom.crc);
        const bool indexed = std::any_of(keys.begin(), keys.end(), [&](const auto& key) { return key.rom == r; });
        if (indexed != (rom.status != catalogues::RomStatus::nodump))
            return "rom " + std::to_string(r) + " indexed wrongly";
    }
    // The fixed part of a catalogue object aside, small inputs included.
    if (dat.memory() > 3 * text_size + sizeof(catalogues::Catalogue) + 1024)
        return "memory " + std::to_string(dat.memory()) + " for " + std::to_string(text_size) + " bytes";
    return "";
}

// Everything a catalogue holds, as text: two catalogues are the same when
// their texts are.
inline std::string catalogue_text(const catalogues::Catalogue& dat)
{
    std::string text;
    const auto add = [&](std::string_view open, std::string_view part, std::string_view close) {
        text += open;
        text += part;
        text += close;
    };
    const auto number = [&](std::uint64_t value) { add(" ", std::to_string(value), ""); };
    const catalogues::DatHeader& header = dat.header();
    for (const catalogues::TextRef ref : {header.name, header.description, header.version, header.date, header.author})
        add("[", dat.text(ref), "]");
    text += dat.gives_sha256() ? " sha256\n" : "\n";
    for (const catalogues::DatGame& game : dat.games()) {
        add("[", dat.text(game.name), "]");
        add("[", dat.text(game.description), "]");
        number(game.first_rom);
        number(game.rom_count);
        text += '\n';
    }
    for (const catalogues::DatRom& rom : dat.roms()) {
        add("[", dat.text(rom.name), "]");
        for (const std::uint64_t value :
             {rom.size, std::uint64_t{rom.crc}, std::uint64_t{rom.game},
              std::uint64_t{static_cast<std::uint8_t>(rom.status)}, std::uint64_t{rom.has_crc}})
            number(value);
        for (const catalogues::TextRef ref : {rom.md5, rom.sha1, rom.sha256})
            add("{", catalogues::hex_text(dat.bytes(ref)), "}");
        for (const catalogues::RomKey& key : dat.index().find(rom.size, rom.crc))
            number(key.rom);
        text += '\n';
    }
    add("memory", std::to_string(dat.memory()), "\n");
    return text;
}

// The catalogue's text, or "fault: " and where and what.
inline std::string read_as_text(std::span<const std::uint8_t> bytes, const catalogues::ReadOptions& options)
{
    catalogues::MemoryInput input(bytes);
    try {
        return catalogue_text(catalogues::read_dat(input, options));
    } catch (const catalogues::DatError& error) {
        return "fault: " + error.where + ": " + error.what();
    }
}

// Cut into pieces parsed at once, as every core reads a large file.
inline catalogues::ReadOptions in_small_pieces()
{
    catalogues::ReadOptions options;
    options.threads = 3;
    options.piece_bytes = 16;
    return options;
}

inline std::string check_dat(std::span<const std::uint8_t> bytes)
{
    if (read_as_text(bytes, {}) != read_as_text(bytes, in_small_pieces()))
        return "read in pieces, not the same as in one parse";
    catalogues::MemoryInput input(bytes);
    std::optional<catalogues::Catalogue> dat;
    try {
        dat = catalogues::read_dat(input);
    } catch (const catalogues::DatError& error) {
        if (error.where.rfind("line ", 0) != 0 && error.where.rfind("byte ", 0) != 0)
            return "a fault without where: " + std::string(error.what());
        if (std::string_view(error.what()).empty())
            return "a fault without what";
        return "";
    }
    if (std::string failed = check_catalogue(*dat, bytes.size()); !failed.empty())
        return failed;

    const catalogues::DatTally tally(*dat, {});
    const std::vector<catalogues::FixdatSource> sources = {{*dat, tally, "fuzz.dat"}};
    const std::string text = catalogues::write_fixdat(sources, "2027-01-01");
    catalogues::MemoryInput again({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    try {
        const catalogues::Catalogue fix = catalogues::read_dat(again);
        if (fix.games().size() != tally.counts().missing)
            return "the fixdat holds " + std::to_string(fix.games().size()) + " games, not " +
                   std::to_string(tally.counts().missing);
    } catch (const catalogues::DatError& error) {
        return "the fixdat does not read back: " + error.where + ": " + error.what();
    }
    return "";
}

} // namespace qvr::fuzz
