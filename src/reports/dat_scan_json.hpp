#pragma once
// scan --dat --json: one object with dats (each catalogue's header, its
// summary and every game with its roms and the images found of each),
// unlisted, errors, renames and summary. Images are the objects identify
// --dat --json gives.

#include <span>

#include <nlohmann/json.hpp>

#include "catalogues/loaded_dat.hpp"
#include "collection/dat_scan_report.hpp"

namespace qvr {

nlohmann::json dat_scan_report_json(const DatScanReport& report, std::span<const catalogues::LoadedDat> dats,
                                    bool verify);

} // namespace qvr
