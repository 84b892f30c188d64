/*
 * Gives scanned files the names of the DAT entries they match, or else the built-in release's zip
 * name. For each file wanted_name chooses a name, asking first_match before the built-in release;
 * rename_to_dat_names then passes over a file that has it already, refuses a name that is not
 * plain, and renames the rest. The files are updated in place, so a report built afterwards shows
 * the new paths.
 */
#include "collection/dat_rename.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "catalogues/image_match.hpp"
#include "collection/rename.hpp"
#include "system/path_parts.hpp"

namespace qvr {

namespace {

using images::ImageReport;

// A name that stays in its folder on every platform.
bool is_plain_name(std::string_view name)
{
    // Windows drops a trailing space or dot, so such a name would turn into a different one there.
    if (name.empty() || name == "." || name == ".." || name.back() == ' ' || name.back() == '.')
        return false;
    return std::ranges::none_of(name, [](char c) {
        // Without the cast, bytes from 0x80 up are negative where char is signed, and UTF-8 names
        // would be taken for control characters.
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    });
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    // Folds ASCII letters only; other characters must agree byte for byte.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The first rom (by catalogue order given, then catalogue order) the image
// is a good or bad dump of.
std::optional<std::pair<const catalogues::Catalogue*, std::uint32_t>>
first_match(const ImageReport& image, std::span<const catalogues::LoadedDat> dats, bool verify)
{
    if (!image.digests)
        return std::nullopt;
    const bool big_endian = image.byte_order == images::ByteOrder::big_endian;
    std::vector<catalogues::RomMatch> found;
    for (const catalogues::LoadedDat& dat : dats) {
        found.clear();
        // The digests as stored are passed only when the stored byte order is another than
        // big-endian.
        catalogues::match_image(dat.catalogue, image.digests->big_endian,
                                big_endian ? nullptr : &image.digests->as_stored, verify, found);
        for (const catalogues::RomMatch& match : found)
            if (match.kind == catalogues::MatchKind::matched)
                return std::pair{&dat.catalogue, match.rom};
    }
    return std::nullopt;
}

// The name the file should have, in its own folder's terms; nullopt when it
// keeps its own.
std::optional<std::string> wanted_name(const images::FileReport& file, std::span<const catalogues::LoadedDat> dats,
                                       bool verify)
{
    // A file with several images has no single name to take, so it keeps its own.
    if (file.outcome != images::FileOutcome::images || file.images.size() != 1)
        return std::nullopt;
    const ImageReport& image = file.images[0];
    // Of the faulty images, only those that are too short may still be renamed.
    if (image.fault != images::ImageFault::none && image.fault != images::ImageFault::too_short)
        return std::nullopt;
    if (const auto match = first_match(image, dats, verify)) {
        const catalogues::Catalogue& catalogue = *match->first;
        const catalogues::DatRom& rom = catalogue.roms()[match->second];
        // An image inside an archive names the archive after the game, so game "X" gives "X.zip";
        // a bare image takes the rom's name unchanged.
        if (image.member)
            return std::string(catalogue.text(catalogue.games()[rom.game].name)) + ".zip";
        return std::string(catalogue.text(rom.name));
    }
    // No catalogue lists it: the built-in release's zip name, as without --dat.
    if (image.member && image.release != nullptr && image.renamed)
        return std::string(image.release->zipname);
    return std::nullopt;
}

} // namespace

std::vector<ArchiveRename> rename_to_dat_names(std::vector<ScannedFile>& files,
                                               std::span<const catalogues::LoadedDat> dats, bool verify)
{
    std::vector<ArchiveRename> renames;
    for (ScannedFile& file : files) {
        if (!file)
            continue;
        const auto name = wanted_name(*file, dats, verify);
        const std::string_view folder = system::folder_part(file->file);
        // The folder part keeps its separator, as the new name is appended to it directly. A name
        // that differs only in ASCII case counts as already right.
        if (!name || same_ignoring_case(std::string_view(file->file).substr(folder.size()), *name))
            continue;
        ArchiveRename rename{file->file, std::string(folder) + *name, {}};
        if (!is_plain_name(*name))
            rename.error = "the DAT's name is no plain file name";
        else
            rename.error = rename_no_replace(rename.from, rename.to).error;
        // The report changes only after the rename succeeded. images[0] exists because wanted_name
        // gives a name only to files with exactly one image.
        if (rename.error.empty()) {
            file->file = rename.to;
            file->images[0].file = rename.to;
            file->images[0].renamed = false;
        }
        // Refused renames are recorded too, with their error, so that the report can count them.
        renames.push_back(std::move(rename));
    }
    return renames;
}

} // namespace qvr
