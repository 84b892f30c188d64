#pragma once
// Matching one image against a catalogue. The image reader hands over two
// digests: the image in big-endian form, which is what catalogues list, and
// the file's bytes as they are stored, which some catalogues list instead
// for byte-swapped files.

#include <cstdint>
#include <vector>

#include "catalogues/catalogue.hpp"
#include "records/content_digest.hpp"

namespace qvr::catalogues {

enum class MatchForm : std::uint8_t { big_endian, as_stored };

enum class MatchKind : std::uint8_t {
    matched,
    hash_differs, // size and CRC-32 agree, a stronger hash does not: not the rom
};

struct RomMatch {
    std::uint32_t rom = 0;
    MatchForm form = MatchForm::big_endian;
    MatchKind kind = MatchKind::matched;
    bool bad_dump = false;
    std::uint8_t agreed = 0;   // HashBits checked and equal (verifying)
    std::uint8_t differed = 0; // HashBits checked and unequal
};

// Appends to out every rom of the catalogue that the image matches, by size
// and CRC-32 in either form, a rom found in big-endian form not again as
// stored. as_stored: null when the file is stored big-endian. verify: hold
// each hash the catalogue gives and the digest has against it. A nodump rom
// never matches. Allocates only when out must grow.
void match_image(const Catalogue& catalogue, const ContentDigest& big_endian, const ContentDigest* as_stored,
                 bool verify, std::vector<RomMatch>& out);

} // namespace qvr::catalogues
