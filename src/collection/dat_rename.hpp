#pragma once
// scan --rename with --dat: each matched bare image takes its rom's name,
// and each archive that holds exactly one image, matched, its game's name
// with ".zip", in its own folder; an image no catalogue matches keeps the
// rule of the built-in release names. Never over a name that is taken.

#include <span>
#include <vector>

#include "catalogues/loaded_dat.hpp"
#include "collection/scan_report.hpp"

namespace qvr {

// In walk order, so of two files that would take one name the first gets
// it. A renamed file's report then carries its new name. A catalogue's name
// that is no plain file name (a folder in it, "..", a character Windows
// refuses) is refused, never followed.
std::vector<ArchiveRename> rename_to_dat_names(std::vector<ScannedFile>& files,
                                               std::span<const catalogues::LoadedDat> dats, bool verify);

} // namespace qvr
