#pragma once
// What a scan of a collection found, as plain data: the counts, the
// releases in catalogue order with the images that carry their checksums,
// the images no release has, the files that could not be read and the
// renames. The command line words it as text or JSON.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/image_refs.hpp"
#include "collection/walk.hpp"
#include "images/report.hpp"
#include "records/gameinfo.hpp"
#include "system/exit_status.hpp"

namespace qvr {

// What a scan keeps of one file: nothing (null) for a file that is no
// image, an empty file or an archive without an image, which a collection
// holds many of; the reader's report otherwise.
using ScannedFile = std::unique_ptr<images::FileReport>;

struct ScanCounts {
    std::size_t files = 0;      // regular files looked at
    std::size_t images = 0;     // images read; a damaged archive's members are not
    std::size_t have = 0;       // releases with at least one image
    std::size_t intact = 0;     // releases with at least one intact image
    std::size_t missing = 0;    // releases without one
    std::size_t duplicates = 0; // releases with more than one image
    std::size_t renamed = 0;    // archives of a release under another name than its zip name
    std::size_t modified = 0;   // images whose computed checksums differ from their header's
    std::size_t unknown = 0;    // images whose header pair is no release's
    std::size_t errors = 0;     // files, folders and members that could not be read, and renames refused
    bool operator==(const ScanCounts&) const = default;
};

struct ReleaseImages {
    const gameinfo* release; // one of the catalogue's
    ImageRefs found;         // in walk order; empty: the release is missing
};

struct ScanError {
    std::string file;                  // raw bytes
    std::optional<std::string> member; // raw bytes; the member at fault inside an archive
    std::string message;               // the fault alone; already safe to show
};

struct ArchiveRename {
    std::string from;  // raw bytes
    std::string to;    // from's folder and the release's zip name
    std::string error; // empty when renamed
};

struct ScanReport {
    // The reports of the files with images: the lists below refer to them.
    std::vector<ScannedFile> files;
    ScanCounts counts;
    std::vector<ReleaseImages> releases; // every release, in catalogue order
    ImageRefs unknown;
    std::vector<ScanError> errors; // in walk order
    std::vector<ArchiveRename> renames;
};

// Renames each archive that holds exactly one image, of a release whose
// zip name differs from the archive's file name (letter case aside), to
// that zip name in its own folder, never over a name that is taken. A
// renamed archive's report then carries the new name and is no longer
// counted as renamed. In walk order, so of two archives that would take
// one name the first gets it. listed: the walk's files, one per file; only
// regular files are renamed, never a FIFO or device the user named.
std::vector<ArchiveRename> rename_archives(std::vector<ScannedFile>& files, const PathList& listed);

// files: the pool's results, one per file of the walk, in its order.
ScanReport build_scan_report(const WalkResult& walk, std::vector<ScannedFile> files,
                             std::vector<ArchiveRename> renames = {});

// ok when every image is intact, not_all_found when any is modified, unknown
// or cannot be checked, failed when anything could not be read or a rename
// was refused.
system::ExitStatus scan_exit_status(const ScanReport& report);

} // namespace qvr
