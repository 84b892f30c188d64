/*
 * Looks an image's digests up in the catalogue's index by size and CRC-32 and appends a RomMatch
 * for each rom found. When verifying, the stronger hashes then confirm the match or mark it as
 * differing; without it, size and CRC-32 alone decide.
 */
#include "catalogues/image_match.hpp"

#include <algorithm>
#include <optional>

namespace qvr::catalogues {

namespace {

template <std::size_t Size>
void compare(const Catalogue& catalogue, TextRef given, const std::optional<std::array<std::uint8_t, Size>>& computed,
             std::uint8_t bit, RomMatch& match)
{
    // A hash missing on either side sets neither bit, so it is no disagreement.
    if (given.length == 0 || !computed)
        return;
    const auto expected = catalogue.bytes(given);
    // Given both ends, std::equal also compares the lengths, so a hash of another length differs.
    if (std::equal(expected.begin(), expected.end(), computed->begin(), computed->end()))
        match.agreed |= bit;
    else
        match.differed |= bit;
}

void match_form(const Catalogue& catalogue, const ContentDigest& digest, MatchForm form, bool verify,
                std::size_t first_of_image, std::vector<RomMatch>& out)
{
    for (const RomKey& key : catalogue.index().find(digest.size, digest.crc32)) {
        // The search starts at this image's own matches, because out may hold those of earlier
        // images.
        const bool seen = std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first_of_image), out.end(),
                                      [&](const RomMatch& match) { return match.rom == key.rom; });
        if (seen)
            continue;
        const DatRom& rom = catalogue.roms()[key.rom];
        RomMatch match;
        match.rom = key.rom;
        match.form = form;
        match.bad_dump = rom.status == RomStatus::baddump;
        if (verify) {
            compare(catalogue, rom.md5, digest.md5, hash_md5, match);
            compare(catalogue, rom.sha1, digest.sha1, hash_sha1, match);
            compare(catalogue, rom.sha256, digest.sha256, hash_sha256, match);
            // One differing hash outweighs those that agree; the match is still reported, with its
            // kind changed.
            if (match.differed != 0)
                match.kind = MatchKind::hash_differs;
        }
        out.push_back(match);
    }
}

} // namespace

void match_image(const Catalogue& catalogue, const ContentDigest& big_endian, const ContentDigest* as_stored,
                 bool verify, std::vector<RomMatch>& out)
{
    const std::size_t first = out.size();
    // Big-endian goes first, so a rom that both forms match is recorded as big-endian.
    match_form(catalogue, big_endian, MatchForm::big_endian, verify, first, out);
    if (as_stored != nullptr)
        match_form(catalogue, *as_stored, MatchForm::as_stored, verify, first, out);
}

} // namespace qvr::catalogues
