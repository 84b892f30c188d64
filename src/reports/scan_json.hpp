#pragma once
// The scan's report as one JSON object: summary, releases, unknown,
// errors and renames. Images are the objects identify gives; those under
// a release also say whether their archive was renamed.

#include <nlohmann/json.hpp>

#include "collection/scan_report.hpp"

namespace qvr {

nlohmann::json scan_report_json(const ScanReport& report);

} // namespace qvr
