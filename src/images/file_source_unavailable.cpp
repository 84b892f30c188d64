// A platform without a file source of its own yet: every open fails with a
// reason, so the program still builds and says why it read nothing.
#include "images/file_source.hpp"

namespace qvr::images {

OpenedSource open_source(std::string_view /*path*/)
{
    return {nullptr, "reading files is not supported in this build"};
}

} // namespace qvr::images
