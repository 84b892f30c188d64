/*
 * Writes identified images as labelled lines on one output and faults as single lines on another.
 * write_file_text drives it: it prepares each image, folds its status into the file's, and sends
 * it either to write_image_text or to write_image_fault, never both. The first_block flag belongs
 * to the caller and is passed from file to file, so the empty line between blocks also falls
 * between the blocks of different files.
 */
#include "reports/report_text.hpp"

#include "images/release_match.hpp"
#include "reports/card_lines.hpp"
#include "reports/image_facts.hpp"
#include "system/escape.hpp"

namespace qvr {

namespace {

using system::escape_path;
using system::escape_text;

// The label carries its own padding and colon, so the values line up only while all labels have
// the same width.
void field(Output& out, std::string_view label, std::string_view value)
{
    out.write(label);
    out.line(value);
}

std::string crc_line(const CrcTexts& pair) { return "$" + pair[0] + ", $" + pair[1]; }

std::string size_text(std::uint64_t bytes) { return std::to_string(bytes) + " bytes (" + mbit_text(bytes) + ")"; }

// The verdict's word alone, or "word: reason" when the judgement gives a reason.
std::string verdict_text(const images::Judgement& judgement)
{
    std::string text(images::verdict_word(judgement.verdict));
    if (!judgement.reason.empty())
        text += ": " + judgement.reason;
    return text;
}

// Ends an image's block. The renamed and size lines come before the card and appear only when the
// image departs from its release; an image without a release gets one line and no card.
void write_release(Output& out, const images::ImageReport& image)
{
    if (image.release == nullptr) {
        field(out, "Release     : ", "not in the catalogue");
        return;
    }
    const gameinfo& release = *image.release;
    if (image.renamed)
        field(out, "Renamed     : ", "released as " + escape_text(release.zipname));
    if (image.size_differs) {
        // This is the release's size, worked out from its record; the image's own size already
        // stands in the block above.
        const std::uint64_t bytes = images::release_size_bytes(release);
        field(out, "Size differs: ", "the release is " + size_text(bytes));
    }
    for (const std::string& line : card_lines(release))
        out.line(line);
}

// shown: already escaped.
void fault_line(Output& err, std::string_view shown, std::string_view message)
{
    err.write("qvrinfo: ");
    err.write(shown);
    err.write(": ");
    err.line(message);
}

} // namespace

void write_image_text(Output& out, const images::ImageReport& image)
{
    // Facts are prepared again here, so this function can be called with an image alone. It has no
    // branch for an unreadable image: write_file_text keeps those away from it.
    const ImageFacts facts = prepare_image(image);
    field(out, "File        : ", escape_path(image.file));
    if (image.member)
        field(out, "Member      : ", escape_text(*image.member));
    // The dereference relies on prepare_image, which sets this flag only together with a byte
    // order.
    if (facts.order_by_boot_code)
        field(out, "Byte order  : ", std::string(*facts.byte_order) + " (told by the boot code)");
    else
        field(out, "Byte order  : ", facts.byte_order.value_or("unknown"));
    if (image.size)
        field(out, "Size        : ", size_text(*image.size));
    if (image.title)
        field(out, "Title       : ", escape_text(*image.title));
    if (image.game_code)
        field(out, "Game code   : ", escape_text(*image.game_code));
    if (image.version)
        field(out, "Version     : ", std::to_string(*image.version));
    if (facts.header_crc)
        field(out, "Header CRC  : ", crc_line(*facts.header_crc));
    field(out, "Boot chip   : ", facts.cic.value_or("unknown"));
    if (facts.computed_crc)
        field(out, "Computed CRC: ", crc_line(*facts.computed_crc));
    field(out, "Verdict     : ", verdict_text(facts.judgement));
    write_release(out, image);
}

void write_fault_line(Output& err, std::string_view file, std::string_view message)
{
    fault_line(err, escape_path(file), message);
}

void write_image_fault(Output& err, const images::ImageReport& image, std::string_view reason)
{
    // The file, then the member, then the fault.
    std::string shown = escape_path(image.file);
    // A member b.z64 of a.zip gives "qvrinfo: a.zip: b.z64: reason". Both names are escaped here
    // because fault_line writes what it is given.
    if (image.member)
        shown += ": " + escape_text(*image.member);
    fault_line(err, shown, reason);
}

system::ExitStatus write_file_text(Output& out, Output& err, const images::FileReport& report, bool& first_block)
{
    if (report.outcome != images::FileOutcome::images) {
        write_fault_line(err, report.file, report.error);
        return system::ExitStatus::failed;
    }
    system::ExitStatus status = system::ExitStatus::ok;
    for (const images::ImageReport& image : report.images) {
        const ImageFacts facts = prepare_image(image);
        // Merged before the unreadable image is skipped below, so that its failure still counts in
        // the file's status.
        status = worse(status, facts.status);
        if (facts.judgement.verdict == images::Verdict::cannot_be_read) {
            write_image_fault(err, image, facts.judgement.reason);
            continue;
        }
        // The separator goes before a block, not after it, so no empty line trails the last one.
        // Skipped images leave the flag alone and cause no stray gap.
        if (!first_block)
            out.write("\n");
        first_block = false;
        write_image_text(out, image);
    }
    return status;
}

} // namespace qvr
