#pragma once
// What a collection holds of one catalogue, from the matches of all its
// images: the games had, incomplete and missing, in the catalogue's order,
// and the roms found more than once.

#include <cstdint>
#include <span>
#include <vector>

#include "catalogues/catalogue.hpp"
#include "catalogues/image_match.hpp"

namespace qvr::catalogues {

// One image's match of one rom; image is the caller's own index.
struct Finding {
    std::uint32_t image = 0;
    RomMatch match;
};

enum class GameState : std::uint8_t {
    had,        // every rom that was dumped is found
    incomplete, // some are
    missing,    // none is
    uncounted,  // nothing to find: no rom, or none dumped
};

struct DatCounts {
    std::size_t games = 0; // the counted ones
    std::size_t have = 0;
    std::size_t incomplete = 0;
    std::size_t missing = 0;
    std::size_t duplicates = 0; // roms found more than once
};

class DatTally {
public:
    // findings in any order; those whose stronger hash differs are kept
    // apart and count for nothing.
    DatTally(const Catalogue& catalogue, const std::vector<Finding>& findings);

    GameState state(std::uint32_t game) const { return states_[game]; }
    const DatCounts& counts() const { return counts_; }

    // The images that match the rom, by image index.
    std::span<const Finding> found(std::uint32_t rom) const;
    // The images whose size and CRC-32 agree with it but a stronger hash does not.
    std::span<const Finding> disagreeing() const { return disagreeing_; }
    // The roms of a game that no image matches and that could be (not nodump).
    std::vector<std::uint32_t> missing_roms(const Catalogue& catalogue, std::uint32_t game) const;
    // Roms found more than once, in catalogue order.
    std::span<const std::uint32_t> duplicated() const { return duplicated_; }

private:
    std::vector<Finding> findings_; // matched ones, by rom then image
    std::vector<Finding> disagreeing_;
    std::vector<GameState> states_;
    std::vector<std::uint32_t> duplicated_;
    DatCounts counts_;
};

} // namespace qvr::catalogues
