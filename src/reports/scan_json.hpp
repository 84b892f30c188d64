#pragma once
// The scan's report as one JSON object: summary, releases, unknown,
// errors and renames. Images are the objects identify gives; those under
// a release also say whether their archive was renamed.

#include <nlohmann/json.hpp>

#include "collection/scan_report.hpp"
#include "reports/output.hpp"
#include "system/exit_status.hpp"

namespace qvr {

nlohmann::json scan_report_json(const ScanReport& report);

// The whole report on out, as JSON or as text; the status it earns.
system::ExitStatus write_scan_report(const ScanReport& report, bool json, Output& out);

} // namespace qvr
