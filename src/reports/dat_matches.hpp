#pragma once
// One image held against every catalogue loaded with --dat, in the order
// given: the plain result the text and JSON reports both word.

#include <span>
#include <string_view>
#include <vector>

#include "catalogues/image_match.hpp"
#include "catalogues/loaded_dat.hpp"
#include "images/report.hpp"
#include "system/exit_status.hpp"

namespace qvr {

struct DatMatches {
    bool read = false;                                      // the image's digests were computed
    std::vector<std::vector<catalogues::RomMatch>> per_dat; // by DAT; empty where it is not listed
};

DatMatches match_in_dats(std::span<const catalogues::LoadedDat> dats, const images::ImageReport& image, bool verify);

// A DAT lists the image as a good dump: some rom matches it, no stronger
// hash against it, not marked a bad dump.
bool listed_as_good(const DatMatches& matches);

// The status an identified image earns with --dat: ok when a DAT lists it
// as a good dump and its checksums are not found modified.
system::ExitStatus dat_status(const images::ImageReport& image, const DatMatches& matches);

// The file's byte order as reports name it ("byte-swapped"), "unknown"
// where it was not read.
std::string_view byte_order_name(const images::ImageReport& image);

// "big-endian", or "as stored".
std::string_view form_name(catalogues::MatchForm form);
// The hashes beside size and CRC-32, by their names in reports: "md5", "sha1", "sha256".
std::vector<std::string_view> hash_names(std::uint8_t hashes);

} // namespace qvr
