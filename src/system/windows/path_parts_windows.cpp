#include "system/path_parts.hpp"

namespace qvr::system {

// "C:game.zip" is game.zip in drive C's current folder.
std::string_view path_separators() { return "\\/:"; }

char native_separator() { return '\\'; }

} // namespace qvr::system
