// A platform without a file source of its own yet: every open fails with a
// reason, so the program still builds and says why it read nothing.
#include "images/file_source.hpp"

namespace qvr::images {

OpenedSource open_source(std::string_view /*path*/)
{
    return {nullptr, "reading files is not supported in this build"};
}

// No file is known, so a first argument is always read as a command.
bool names_existing_file(std::string_view /*path*/) { return false; }

} // namespace qvr::images
