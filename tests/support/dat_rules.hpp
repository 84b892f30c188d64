#pragma once
// What must hold of any bytes read as a DAT, for the fuzz target and its
// replayed seeds: either one fault with where and what, or a catalogue whose
// parts agree with each other, held within three times the text's size,
// and whose fixdat (every counted game missing) reads back.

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

inline std::string check_dat(std::span<const std::uint8_t> bytes)
{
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
