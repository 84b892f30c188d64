/*
 * Gives the slash as the only separator and the native one.
 */
#include "system/path_parts.hpp"

namespace qvr::system {

std::string_view path_separators() { return "/"; }

char native_separator() { return '/'; }

} // namespace qvr::system
