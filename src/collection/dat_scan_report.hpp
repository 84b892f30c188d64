#pragma once
// What a scan found of each catalogue loaded with --dat, as plain data: the
// images read in walk order, each catalogue's tally (games had, incomplete,
// missing, roms found twice), the images no catalogue lists, the files that
// could not be read and the renames.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "catalogues/dat_tally.hpp"
#include "catalogues/loaded_dat.hpp"
#include "collection/image_refs.hpp"
#include "collection/scan_report.hpp"
#include "collection/walk.hpp"
#include "system/exit_status.hpp"

namespace qvr {

struct DatScanCounts {
    std::size_t files = 0;    // regular files looked at
    std::size_t images = 0;   // images read
    std::size_t unlisted = 0; // images no loaded catalogue lists
    std::size_t errors = 0;   // files, folders and members that could not be read, renames refused
};

// Every image read, in walk order, where its file's report holds it: the
// reports are kept whole rather than each image moved out of its own.
class ImagesRead {
public:
    void keep(ScannedFile file) { files_.push_back(std::move(file)); }
    // An image of a file kept.
    void add(const images::ImageReport& image) { images_.add(image); }
    const images::ImageReport& operator[](std::size_t index) const { return images_[index]; }
    std::size_t size() const { return images_.size(); }
    void reserve(std::size_t count) { images_.reserve(count); }

private:
    std::vector<ScannedFile> files_;
    ImageRefs images_;
};

struct DatScanReport {
    DatScanCounts counts;
    ImagesRead images;                         // every image read, in walk order
    std::vector<catalogues::DatTally> tallies; // one per catalogue, in the order given; Finding::image indexes images
    std::vector<std::size_t> unlisted;         // indexes into images
    bool bad_dumps = false;                    // an image listed only as a bad dump
    std::vector<ScanError> errors;             // in walk order
    std::vector<ArchiveRename> renames;
};

// files: the pool's results, one per file of the walk, in its order, read
// with digests. verify: hold the stronger hashes too.
DatScanReport build_dat_scan_report(const WalkResult& walk, std::vector<ScannedFile> files,
                                    std::span<const catalogues::LoadedDat> dats, bool verify,
                                    std::vector<ArchiveRename> renames = {});

// ok when every image read is listed as a good dump; not_all_found when one
// is not, or only as a bad dump; failed when anything could not be read or
// a rename was refused (an error). Missing games are no fault.
system::ExitStatus dat_scan_exit_status(const DatScanReport& report);

} // namespace qvr
