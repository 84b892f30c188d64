#pragma once
// The fallback of rename_no_replace for file systems without an atomic
// no-replace rename; declared here so the tests can reach it directly.

#include "collection/rename.hpp"

namespace qvr {

// link() then unlink(): link() refuses any existing name, as a no-replace
// rename does. Where the old name cannot be removed, the new one is taken
// back, so the file keeps exactly one of its names.
RenameResult rename_by_link(const std::string& from, const std::string& to);

} // namespace qvr
