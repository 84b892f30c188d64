/*
 * Builds the JSON object for a whole scan from the finished report. Each catalogue is walked game
 * by game and rom by rom, and the tally of the same index tells which images were found for each
 * rom. Findings and the unlisted list hold indices into report.images, which image_entry turns
 * into full objects, so an image found for two roms is written out in full twice.
 */
#include "reports/dat_scan_json.hpp"

#include "catalogues/hex_text.hpp"
#include "reports/dat_json.hpp"
#include "reports/report_json.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

using catalogues::Catalogue;
using nlohmann::json;

json text(std::string_view raw) { return system::escape_invalid_utf8(raw); }

// An image as identify --dat --json gives it.
json image_entry(const images::ImageReport& image, std::span<const catalogues::LoadedDat> dats, bool verify)
{
    json object = image_json(image);
    // Matched against all the catalogues, not just the one being written, so an image's entry is
    // the same wherever it appears.
    object["dats"] = dats_json(dats, match_in_dats(dats, image, verify), verify);
    return object;
}

// dat and tally must belong together, since the tally is asked by the catalogue's own rom indices;
// dats is passed on only for the image entries.
json dat_json(const catalogues::LoadedDat& dat, const catalogues::DatTally& tally, const DatScanReport& report,
              std::span<const catalogues::LoadedDat> dats, bool verify)
{
    const Catalogue& catalogue = dat.catalogue;
    json games = json::array();
    for (const catalogues::DatGame& game : catalogue.games()) {
        json roms = json::array();
        for (const catalogues::DatRom& rom : catalogue.roms_of(game)) {
            json found = json::array();
            // The rom's index is its distance from the start of the catalogue's rom array: the
            // third rom gives 2. This needs rom to be a reference into that array; a copy in the
            // loop would make the subtraction meaningless.
            const auto r = static_cast<std::uint32_t>(&rom - catalogue.roms().data());
            for (const catalogues::Finding& finding : tally.found(r))
                found.push_back(image_entry(report.images[finding.image], dats, verify));
            // A rom nobody has keeps its entry, with an empty found array. The crc is null where
            // has_crc is false, so that it cannot be taken for a real value.
            roms.push_back({{"name", text(catalogue.text(rom.name))},
                            {"size", rom.size},
                            {"crc", rom.has_crc ? json(catalogues::hex32_text(rom.crc)) : json(nullptr)},
                            {"found", std::move(found)}});
        }
        games.push_back({{"name", text(catalogue.text(game.name))}, {"roms", std::move(roms)}});
    }
    const catalogues::DatCounts& c = tally.counts();
    const catalogues::DatHeader& header = catalogue.header();
    return {{"name", text(dat.title())},
            {"description", text(catalogue.text(header.description))},
            {"version", text(catalogue.text(header.version))},
            {"summary",
             {{"games", c.games},
              {"have", c.have},
              {"incomplete", c.incomplete},
              {"missing", c.missing},
              {"duplicates", c.duplicates}}},
            {"games", std::move(games)}};
}

} // namespace

json dat_scan_report_json(const DatScanReport& report, std::span<const catalogues::LoadedDat> dats, bool verify)
{
    json dat_objects = json::array();
    // tallies runs parallel to dats, so both must be in the same order and of the same length.
    for (std::size_t d = 0; d < dats.size(); ++d)
        dat_objects.push_back(dat_json(dats[d], report.tallies[d], report, dats, verify));
    json unlisted = json::array();
    for (const std::size_t i : report.unlisted)
        unlisted.push_back(image_entry(report.images[i], dats, verify));
    json errors = json::array();
    for (const ScanError& error : report.errors)
        errors.push_back({{"file", text(error.file)},
                          {"member", error.member ? text(*error.member) : json(nullptr)},
                          {"error", text(error.message)}});
    json renames = json::array();
    // Refused renames are listed along with those done; a null error marks the ones that went
    // through.
    for (const ArchiveRename& rename : report.renames)
        renames.push_back({{"from", text(rename.from)},
                           {"to", text(rename.to)},
                           {"error", rename.error.empty() ? json(nullptr) : text(rename.error)}});
    const DatScanCounts& c = report.counts;
    return {{"dats", std::move(dat_objects)},
            {"unlisted", std::move(unlisted)},
            {"errors", std::move(errors)},
            {"renames", std::move(renames)},
            {"summary", {{"files", c.files}, {"images", c.images}, {"unlisted", c.unlisted}, {"errors", c.errors}}}};
}

} // namespace qvr
