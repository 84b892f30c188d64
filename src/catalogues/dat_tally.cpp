/*
 * Sorts an image collection's matches by rom, then walks the catalogue once to give each game a
 * state and to sum the counts. The constructor does all the counting, and found() is its lookup as
 * well as the callers', so the matched findings must be sorted and freed of repeats before the
 * walk begins. States are stored in the catalogue's game order, which lets a game's index serve
 * for both.
 */
#include "catalogues/dat_tally.hpp"

#include <algorithm>
#include <tuple>

namespace qvr::catalogues {

namespace {

// The rom comes first because found() searches by it; the image second brings repeats side by side
// for std::unique.
bool by_rom(const Finding& a, const Finding& b)
{
    return std::tie(a.match.rom, a.image) < std::tie(b.match.rom, b.image);
}

// A bad dump still counts as a rom to be found.
bool needed(const DatRom& rom) { return rom.status != RomStatus::nodump; }

} // namespace

DatTally::DatTally(const Catalogue& catalogue, const std::vector<Finding>& findings)
{
    for (const Finding& finding : findings)
        (finding.match.kind == MatchKind::matched ? findings_ : disagreeing_).push_back(finding);
    std::sort(findings_.begin(), findings_.end(), by_rom);
    std::sort(disagreeing_.begin(), disagreeing_.end(), by_rom);
    // One image found twice for one rom (named twice on the command line)
    // is one finding.
    findings_.erase(std::unique(findings_.begin(), findings_.end(),
                                [](const Finding& a, const Finding& b) {
                                    return a.match.rom == b.match.rom && a.image == b.image;
                                }),
                    findings_.end());

    states_.reserve(catalogue.games().size());
    for (std::uint32_t g = 0; g < catalogue.games().size(); ++g) {
        const DatGame& game = catalogue.games()[g];
        std::size_t wanted = 0;
        std::size_t had = 0;
        // A game's roms are one contiguous run of the catalogue's rom list.
        for (std::uint32_t r = game.first_rom; r < game.first_rom + game.rom_count; ++r) {
            if (!needed(catalogue.roms()[r]))
                continue;
            ++wanted;
            const std::size_t copies = found(r).size();
            // Extra copies never stand in for another rom: of two wanted roms, one found twice and
            // one not at all give had = 1, an incomplete game and one duplicate.
            had += copies != 0 ? 1 : 0;
            if (copies > 1)
                duplicated_.push_back(r);
        }
        // A game with nothing wanted must be set apart first, since 0 == 0 would otherwise make it
        // had.
        GameState state = GameState::uncounted;
        if (wanted != 0)
            state = had == wanted ? GameState::had : had == 0 ? GameState::missing : GameState::incomplete;
        states_.push_back(state);
        switch (state) {
        case GameState::had: ++counts_.have; break;
        case GameState::incomplete: ++counts_.incomplete; break;
        case GameState::missing: ++counts_.missing; break;
        case GameState::uncounted: break;
        }
        counts_.games += state != GameState::uncounted ? 1 : 0;
    }
    counts_.duplicates = duplicated_.size();
}

std::span<const Finding> DatTally::found(std::uint32_t rom) const
{
    // The binary search lands on the rom's first finding, or on a later rom's when it has none,
    // and the span is then empty.
    const auto first = std::lower_bound(findings_.begin(), findings_.end(), rom,
                                        [](const Finding& finding, std::uint32_t r) { return finding.match.rom < r; });
    auto last = first;
    while (last != findings_.end() && last->match.rom == rom)
        ++last;
    // The span views findings_ and is valid only as long as the tally.
    return {first, last};
}

std::vector<std::uint32_t> DatTally::missing_roms(const Catalogue& catalogue, std::uint32_t game) const
{
    std::vector<std::uint32_t> roms;
    // The catalogue must be the one the tally was built from, as the indexes mean nothing in
    // another.
    const DatGame& entry = catalogue.games()[game];
    for (std::uint32_t r = entry.first_rom; r < entry.first_rom + entry.rom_count; ++r)
        if (needed(catalogue.roms()[r]) && found(r).empty())
            roms.push_back(r);
    return roms;
}

} // namespace qvr::catalogues
