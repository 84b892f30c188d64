/*
 * Writes the text report of a scan into one string that each helper appends to. Every catalogue
 * gets its block from the tally of the same index, and the sections that concern the whole scan
 * follow once. Headings take their numbers from counts in the report or tally while the lines come
 * from the lists and states, so the two must agree. Images are referred to by their index in
 * report.images.
 */
#include "reports/dat_scan_text.hpp"

#include <algorithm>

#include "reports/dat_matches.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

using catalogues::Catalogue;
using catalogues::DatTally;
using catalogues::GameState;
using system::append_escaped_path;
using system::append_escaped_text;
using system::escape_path;
using system::escape_text;

// The file, and the member inside an archive, appended in place: for the
// lines there is one of for every image.
void add_location(std::string& out, const images::ImageReport& image)
{
    append_escaped_path(out, image.file);
    if (image.member) {
        out += " (";
        append_escaped_text(out, *image.member);
        out += ')';
    }
}

// A section's heading; an empty section is left out whole, as in the
// report without DATs.
void add_heading(std::string& out, std::string_view indent, std::string_view title, std::size_t count)
{
    out += indent;
    out += title;
    // Zero is not tested here: each caller leaves the heading out when there is nothing to list.
    out += " (" + std::to_string(count) + "):\n";
}

// Gives, for example, "as stored (byte-swapped), a bad dump". The byte order is named only for the
// stored form, as a big-endian match already says it.
void add_form(std::string& out, const catalogues::RomMatch& match, const images::ImageReport& image)
{
    out += form_name(match.form);
    if (match.form == catalogues::MatchForm::as_stored) {
        out += " (";
        out += byte_order_name(image);
        out += ')';
    }
    if (match.bad_dump)
        out += ", a bad dump";
}

// One line per image found, so a rom with two images gets two lines and a rom with none gets no
// line. That lets games had and games incomplete share this.
void add_found_roms(std::string& out, const Catalogue& catalogue, const DatTally& tally, std::uint32_t game,
                    const DatScanReport& report)
{
    for (const catalogues::DatRom& rom : catalogue.roms_of(catalogue.games()[game])) {
        // Index of the rom by its distance from the start of the array; rom must stay a reference
        // into that array for this to hold.
        const auto r = static_cast<std::uint32_t>(&rom - catalogue.roms().data());
        for (const catalogues::Finding& found : tally.found(r)) {
            const images::ImageReport& image = report.images[found.image];
            out += "      ";
            append_escaped_text(out, catalogue.text(rom.name));
            out += "  ";
            add_form(out, found.match, image);
            out += "  ";
            add_location(out, image);
            out += '\n';
        }
    }
}

// Goes over the catalogue's games once for each state, which keeps them in catalogue order within
// each section. tally must be the one made for dat, since it is asked by dat's game and rom
// indices.
void add_dat(std::string& out, const catalogues::LoadedDat& dat, const DatTally& tally, const DatScanReport& report)
{
    const Catalogue& catalogue = dat.catalogue;
    const catalogues::DatCounts& counts = tally.counts();
    out += escape_text(dat.title()) + " (" + escape_path(dat.file) + "):\n";
    // Calls line with the index of each game in the given state; it does nothing when no game is
    // in it, so only the headings need a test for zero.
    const auto games_in = [&](GameState state, auto line) {
        for (std::uint32_t g = 0; g < catalogue.games().size(); ++g)
            if (tally.state(g) == state)
                line(g);
    };
    const auto game_line = [&](std::uint32_t g) {
        out += "    ";
        append_escaped_text(out, catalogue.text(catalogue.games()[g].name));
        out += '\n';
    };

    if (counts.have != 0)
        add_heading(out, "  ", "Games had", counts.have);
    games_in(GameState::had, [&](std::uint32_t g) {
        game_line(g);
        add_found_roms(out, catalogue, tally, g, report);
    });
    if (counts.incomplete != 0)
        add_heading(out, "  ", "Games incomplete", counts.incomplete);
    // The roms found come first, then those still missing, so an incomplete game shows both
    // halves.
    games_in(GameState::incomplete, [&](std::uint32_t g) {
        game_line(g);
        add_found_roms(out, catalogue, tally, g, report);
        for (const std::uint32_t r : tally.missing_roms(catalogue, g))
            out += "      " + escape_text(catalogue.text(catalogue.roms()[r].name)) + "  missing\n";
    });
    if (counts.missing != 0)
        add_heading(out, "  ", "Games missing", counts.missing);
    games_in(GameState::missing, game_line);
    // Counts roms, not images: a rom found three times adds one line, ending in ": 3 images".
    if (counts.duplicates != 0) {
        add_heading(out, "  ", "Roms found more than once", counts.duplicates);
        for (const std::uint32_t r : tally.duplicated()) {
            const catalogues::DatRom& rom = catalogue.roms()[r];
            out += "    " + escape_text(catalogue.text(catalogue.games()[rom.game].name)) + ", rom " +
                   escape_text(catalogue.text(rom.name)) + ": " + std::to_string(tally.found(r).size()) + " images\n";
        }
    }
}

// For an unlisted image, what came nearest: a rom whose size and CRC-32
// agree but a stronger hash does not.
void add_unlisted(std::string& out, const DatScanReport& report, std::span<const catalogues::LoadedDat> dats)
{
    // The caller has already checked that the count is not zero.
    add_heading(out, "", "Images no DAT lists", report.counts.unlisted);
    for (const std::size_t i : report.unlisted) {
        out += "  ";
        add_location(out, report.images[i]);
        out += '\n';
        // Looks through the disagreeing matches of every catalogue for this image. It may have
        // come near several roms, which gives several lines, or none, which leaves just its
        // location.
        for (std::size_t d = 0; d < dats.size(); ++d)
            for (const catalogues::Finding& near : report.tallies[d].disagreeing())
                if (near.image == i) {
                    const Catalogue& catalogue = dats[d].catalogue;
                    const catalogues::DatRom& rom = catalogue.roms()[near.match.rom];
                    out += "    size and CRC-32 of " + escape_text(catalogue.text(catalogue.games()[rom.game].name)) +
                           ", rom " + escape_text(catalogue.text(rom.name)) + " in " + escape_text(dats[d].title()) +
                           ", a stronger hash not\n";
                }
    }
}

void add_renames(std::string& out, const DatScanReport& report)
{
    // An empty error means the rename was done. With five renames of which two carry an error,
    // done is 3 and refused below is 2.
    const auto done = static_cast<std::size_t>(
        std::ranges::count_if(report.renames, [](const ArchiveRename& r) { return r.error.empty(); }));
    if (done != 0) {
        out += '\n';
        add_heading(out, "", "Files given their DAT names", done);
        for (const ArchiveRename& rename : report.renames)
            if (rename.error.empty())
                out += "  " + escape_path(rename.from) + " -> " + escape_path(rename.to) + '\n';
    }
    // What is left after those done, so every rename falls in exactly one of the two sections.
    const std::size_t refused = report.renames.size() - done;
    if (refused != 0) {
        out += '\n';
        add_heading(out, "", "Renames refused", refused);
        for (const ArchiveRename& rename : report.renames)
            if (!rename.error.empty())
                out += "  " + escape_path(rename.from) + " -> " + escape_path(rename.to) + ": " + rename.error + '\n';
    }
}

// About the text's length, so that it is not copied as it grows: a line
// for each game, and one for each image (found once, or unlisted).
std::size_t room_for(const DatScanReport& report, std::span<const catalogues::LoadedDat> dats)
{
    // A fixed allowance for headings, summary and the like. The result is only an estimate: too
    // small a number costs a reallocation, not text.
    std::size_t room = 4096;
    for (std::size_t i = 0; i < report.images.size(); ++i) {
        const images::ImageReport& image = report.images[i];
        // An image outside an archive with a 40 byte path adds 2 * 40 + 48 = 128. Doubling the
        // names leaves room for escapes and for lines longer than the path.
        room += 2 * image.file.size() + (image.member ? 2 * image.member->size() : 0) + 48;
    }
    // The 8 covers the four blanks of indent and the line end, with a little over.
    for (const catalogues::LoadedDat& dat : dats)
        for (const catalogues::DatGame& game : dat.catalogue.games())
            room += dat.catalogue.text(game.name).size() + 8;
    return room;
}

} // namespace

std::string dat_scan_report_text(const DatScanReport& report, std::span<const catalogues::LoadedDat> dats)
{
    std::string out;
    out.reserve(room_for(report, dats));
    // Blank lines go before a block rather than after it, so the report does not open with one and
    // an omitted section leaves no gap.
    for (std::size_t d = 0; d < dats.size(); ++d) {
        if (d != 0)
            out += '\n';
        add_dat(out, dats[d], report.tallies[d], report);
    }
    if (report.counts.unlisted != 0) {
        out += '\n';
        add_unlisted(out, report, dats);
    }
    if (!report.errors.empty()) {
        out += '\n';
        add_heading(out, "", "Files that could not be read", report.errors.size());
        // The file, then the member, then the fault, as identify words them.
        for (const ScanError& error : report.errors) {
            out += "  " + escape_path(error.file) + ": ";
            if (error.member)
                out += escape_text(*error.member) + ": ";
            out += error.message + '\n';
        }
    }
    add_renames(out, report);
    out += "\nSummary:";
    for (std::size_t d = 0; d < dats.size(); ++d) {
        // The first title follows "Summary:" and one blank; later ones are indented by nine
        // blanks, the same width, so that the titles line up.
        const catalogues::DatCounts& c = report.tallies[d].counts();
        out += (d == 0 ? " " : "         ") + escape_text(dats[d].title()) + ": games " + std::to_string(c.games) +
               ", have " + std::to_string(c.have) + ", incomplete " + std::to_string(c.incomplete) + ", missing " +
               std::to_string(c.missing) + ", duplicates " + std::to_string(c.duplicates) + '\n';
    }
    // Totals for the whole scan, unlike the lines above, which count games and roms of one
    // catalogue.
    const DatScanCounts& c = report.counts;
    out += "         files " + std::to_string(c.files) + ", images " + std::to_string(c.images) + ", unlisted " +
           std::to_string(c.unlisted) + ", errors " + std::to_string(c.errors) + '\n';
    return out;
}

} // namespace qvr
