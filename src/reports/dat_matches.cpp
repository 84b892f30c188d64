/*
 * Holds one image's digests against the loaded catalogues and turns the result into an exit
 * status, next to the short names the reports share. match_in_dats comes first: listed_as_good and
 * dat_status work from its result and never go back to a catalogue.
 */
#include "reports/dat_matches.hpp"

#include <algorithm>

#include "images/verdict.hpp"
#include "reports/image_facts.hpp"

namespace qvr {

DatMatches match_in_dats(std::span<const catalogues::LoadedDat> dats, const images::ImageReport& image, bool verify)
{
    DatMatches matches;
    // per_dat stays empty here, so callers must test read before indexing it by catalogue.
    if (!image.digests)
        return matches;
    matches.read = true;
    const images::ImageDigests& digests = *image.digests;
    const bool stored_big_endian = image.byte_order == images::ByteOrder::big_endian;
    // One list per catalogue, made up front, so that per_dat[d] exists even where nothing matches.
    matches.per_dat.resize(dats.size());
    // A big-endian file's stored bytes already are its big-endian form, so there is no second form
    // to compare.
    for (std::size_t d = 0; d < dats.size(); ++d)
        catalogues::match_image(dats[d].catalogue, digests.big_endian, stored_big_endian ? nullptr : &digests.as_stored,
                                verify, matches.per_dat[d]);
    return matches;
}

bool listed_as_good(const DatMatches& matches)
{
    return std::ranges::any_of(matches.per_dat, [](const std::vector<catalogues::RomMatch>& found) {
        return std::ranges::any_of(found, [](const catalogues::RomMatch& match) {
            return match.kind == catalogues::MatchKind::matched && !match.bad_dump;
        });
    });
}

system::ExitStatus dat_status(const images::ImageReport& image, const DatMatches& matches)
{
    const images::Verdict verdict = images::verdict_of(image);
    if (verdict == images::Verdict::cannot_be_read)
        return system::ExitStatus::failed;
    // A good listing does not excuse modified checksums: both must hold for ok.
    if (!listed_as_good(matches) || verdict == images::Verdict::modified)
        return system::ExitStatus::not_all_found;
    return system::ExitStatus::ok;
}

std::string_view byte_order_name(const images::ImageReport& image)
{
    return prepare_image(image).byte_order.value_or("unknown");
}

std::string_view form_name(catalogues::MatchForm form)
{
    return form == catalogues::MatchForm::big_endian ? "big-endian" : "as stored";
}

std::vector<std::string_view> hash_names(std::uint8_t hashes)
{
    std::vector<std::string_view> names;
    // Each bit is tested by itself, so the order is fixed: MD5 and SHA-256 set give "md5",
    // "sha256".
    if (hashes & catalogues::hash_md5)
        names.emplace_back("md5");
    if (hashes & catalogues::hash_sha1)
        names.emplace_back("sha1");
    if (hashes & catalogues::hash_sha256)
        names.emplace_back("sha256");
    return names;
}

} // namespace qvr
