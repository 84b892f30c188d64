/*
 * Writes the text report of identified files with a DAT line for each match.
 * write_file_text_with_dats drives it: for each image it computes the matches, folds their status
 * into the file's, then writes the image's block followed by its DAT lines. Faults go to err and
 * reports to out, so the two can be kept apart.
 */
#include "reports/dat_text.hpp"

#include <bit>

#include "images/verdict.hpp"
#include "reports/image_facts.hpp"
#include "reports/report_text.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

// "MD5 SHA-1": the hashes as the text report names them.
std::string joined(std::uint8_t hashes)
{
    std::string text;
    for (const std::string_view name : hash_names(hashes)) {
        if (!text.empty())
            text += ' ';
        // Only the three names hash_names gives can arrive here, so the last case needs no test of
        // its own.
        text += name == "md5" ? "MD5" : name == "sha1" ? "SHA-1" : "SHA-256";
    }
    return text;
}

} // namespace

// The words after the DAT's title. byte_order is passed in so that the caller works it out once
// for all of an image's matches.
std::string match_text(const catalogues::Catalogue& catalogue, const catalogues::RomMatch& match,
                       std::string_view byte_order, bool verify)
{
    const catalogues::DatRom& rom = catalogue.roms()[match.rom];
    const catalogues::DatGame& game = catalogue.games()[rom.game];
    std::string text = system::escape_text(catalogue.text(game.name)) + ", rom " +
                       system::escape_text(catalogue.text(rom.name)) + ", " + std::string(form_name(match.form));
    if (match.form == catalogues::MatchForm::as_stored)
        text += " (" + std::string(byte_order) + ")";
    // Ends the text early: the image is not this rom, so neither the bad dump mark nor the hashes
    // that agreed are mentioned. One bit set in differed gives "differs", more give "differ".
    if (match.kind == catalogues::MatchKind::hash_differs)
        return text + ", but its " + joined(match.differed) +
               (std::has_single_bit(match.differed) ? " differs" : " differ") + ": not this rom";
    if (match.bad_dump)
        text += ", a bad dump";
    // With MD5 and SHA-1 agreed this adds ", MD5 SHA-1 agree".
    if (verify)
        text += match.agreed != 0 ? ", " + joined(match.agreed) + " agree" : ", no stronger hash given";
    return text;
}

void write_dat_lines(Output& out, std::span<const catalogues::LoadedDat> dats, const images::ImageReport& image,
                     const DatMatches& matches, bool verify)
{
    // Without digests per_dat is empty and must not be indexed.
    if (!matches.read)
        return;
    const std::string_view byte_order = prepare_image(image).byte_order.value_or("unknown");
    for (std::size_t d = 0; d < dats.size(); ++d) {
        const std::string title = system::escape_text(dats[d].title());
        if (matches.per_dat[d].empty()) {
            out.line("DAT         : " + title + ": not listed");
            continue;
        }
        for (const catalogues::RomMatch& match : matches.per_dat[d])
            out.line("DAT         : " + title + ": " + match_text(dats[d].catalogue, match, byte_order, verify));
    }
}

// first_block is the caller's and lives on from one file to the next, so that blank lines separate
// blocks across files too.
system::ExitStatus write_file_text_with_dats(Output& out, Output& err, const images::FileReport& report,
                                             bool& first_block, std::span<const catalogues::LoadedDat> dats,
                                             bool verify)
{
    if (report.outcome != images::FileOutcome::images) {
        write_fault_line(err, report.file, report.error);
        return system::ExitStatus::failed;
    }
    system::ExitStatus status = system::ExitStatus::ok;
    for (const images::ImageReport& image : report.images) {
        const DatMatches matches = match_in_dats(dats, image, verify);
        // Taken before the verdict is tested, so that an image skipped below as unreadable still
        // makes the file's status failed.
        status = worse(status, dat_status(image, matches));
        const images::Judgement judgement = images::judge(image);
        if (judgement.verdict == images::Verdict::cannot_be_read) {
            write_image_fault(err, image, judgement.reason);
            continue;
        }
        // Reached only for images that get a block, so a fault sent to err leaves no stray blank
        // line in out.
        if (!first_block)
            out.write("\n");
        first_block = false;
        write_image_text(out, image);
        write_dat_lines(out, dats, image, matches, verify);
    }
    return status;
}

} // namespace qvr
