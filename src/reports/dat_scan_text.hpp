#pragma once
// scan --dat as text: for each catalogue in turn its games had (where each
// rom was found and in which form), incomplete (the roms missing), missing
// and its roms found more than once; then, once, the images no catalogue
// lists, the files that could not be read, the renames, and the summary.

#include <span>
#include <string>

#include "catalogues/loaded_dat.hpp"
#include "collection/dat_scan_report.hpp"

namespace qvr {

std::string dat_scan_report_text(const DatScanReport& report, std::span<const catalogues::LoadedDat> dats);

} // namespace qvr
