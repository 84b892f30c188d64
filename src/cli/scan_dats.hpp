#pragma once
// scan with --dat (or --verify): the collection held against catalogues
// read from DAT files, the fixdat of what it lacks, and the renames to the
// catalogues' names.

#include <span>
#include <string>

#include "cli/command_table.hpp"
#include "cli/dat_options.hpp"
#include "system/exit_status.hpp"

namespace qvr {

struct DatScanArgs {
    bool json = false;
    bool rename = false;
    bool no_cache = false;
    unsigned jobs = 0;
    std::span<const std::string> paths;
    DatChoice dats;
};

// Loads the DATs and refuses a fixdat name that is taken before any file of
// the collection is read (status failed).
system::ExitStatus scan_with_dats(const DatScanArgs& args, const CommandContext& context);

} // namespace qvr
