/*
 * Only a slash separates here; backslashes and colons belong to names.
 */
#include "images/path_parts.hpp"

namespace qvr::images {

std::string_view path_separators() { return "/"; }

char native_separator() { return '/'; }

} // namespace qvr::images
