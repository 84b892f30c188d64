#pragma once
// identify with --dat: each image's report followed by what each loaded
// catalogue says of it.

#include <span>
#include <string_view>

#include "cli/dat_options.hpp"
#include "reports/output.hpp"
#include "system/exit_status.hpp"

namespace qvr {

// Loads the DATs first (status failed, and no image read, when one cannot
// be read), then identifies each file, through the cache unless
// use_cache is false.
system::ExitStatus identify_with_dats(std::span<const std::string_view> files, bool json, const DatChoice& choice,
                                      bool use_cache, Output& out, Output& err);

} // namespace qvr
