/*
 * Turns the matches of one image into JSON values. dats_json walks the catalogues and the match
 * lists by the same index, and match_json looks up a match's rom and game by index in the
 * catalogue it is given, so a match must stay paired with the catalogue it was found in.
 */
#include "reports/dat_json.hpp"

#include "system/escape.hpp"

namespace qvr {

namespace {

using nlohmann::json;

// The JSON library throws on invalid UTF-8 when it writes a string out, so text is escaped before
// it becomes a value.
json text_json(std::string_view text) { return system::escape_invalid_utf8(text); }

std::string_view status_name(const catalogues::RomMatch& match)
{
    // A differing hash outranks the bad dump mark: a match with both reads "hash differs".
    if (match.kind == catalogues::MatchKind::hash_differs)
        return "hash differs";
    return match.bad_dump ? "bad dump" : "listed";
}

} // namespace

json match_json(const catalogues::LoadedDat& dat, const catalogues::RomMatch& match, bool verify)
{
    const catalogues::Catalogue& catalogue = dat.catalogue;
    const catalogues::DatRom& rom = catalogue.roms()[match.rom];
    // Stays null without verify; an empty array means verify was asked for and no stronger hash
    // agreed.
    json verified = nullptr;
    if (verify) {
        verified = json::array();
        for (const std::string_view name : hash_names(match.agreed))
            verified.push_back(name);
    }
    return {{"dat", text_json(dat.title())},
            {"game", text_json(catalogue.text(catalogue.games()[rom.game].name))},
            {"rom", text_json(catalogue.text(rom.name))},
            {"form", form_name(match.form)},
            {"status", status_name(match)},
            {"verified", verified}};
}

json dats_json(std::span<const catalogues::LoadedDat> dats, const DatMatches& matches, bool verify)
{
    if (!matches.read)
        return nullptr;
    json array = json::array();
    for (std::size_t d = 0; d < dats.size(); ++d) {
        if (matches.per_dat[d].empty()) {
            array.push_back({{"dat", text_json(dats[d].title())},
                             {"game", nullptr},
                             {"rom", nullptr},
                             {"form", nullptr},
                             {"status", "not listed"},
                             {"verified", nullptr}});
            continue;
        }
        for (const catalogues::RomMatch& match : matches.per_dat[d])
            array.push_back(match_json(dats[d], match, verify));
    }
    return array;
}

} // namespace qvr
