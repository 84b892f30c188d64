#pragma once
// The "dats" array --dat adds to an image's JSON object: for each loaded
// catalogue, one object per rom the image matches, or one with a null game
// where the catalogue does not list it.

#include <span>

#include <nlohmann/json.hpp>

#include "catalogues/loaded_dat.hpp"
#include "reports/dat_matches.hpp"

namespace qvr {

// Keys: dat, game, rom, form ("big-endian", "as stored"), status ("listed",
// "bad dump", "hash differs", "not listed") and verified (null without
// --verify, else the stronger hashes that agreed). Null when the image's
// digests were not read.
nlohmann::json dats_json(std::span<const catalogues::LoadedDat> dats, const DatMatches& matches, bool verify);

// One match's object, as above.
nlohmann::json match_json(const catalogues::LoadedDat& dat, const catalogues::RomMatch& match, bool verify);

} // namespace qvr
