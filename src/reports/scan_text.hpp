#pragma once
// The scan's report as text for standard output: releases had, missing
// releases, renamed archives, the renames done and refused, images not in
// the catalogue, unreadable files, and the summary last, so that it is what
// stays on the screen after a long report. Every name from the collection
// is escaped.

#include <string>
#include <string_view>

#include "collection/scan_report.hpp"

namespace qvr {

std::string scan_report_text(const ScanReport& report);

} // namespace qvr
