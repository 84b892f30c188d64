/*
 * Cuts a path just after its last separator, so the folder part followed by the last part gives
 * the whole path back.
 */
#include "system/path_parts.hpp"

namespace qvr::system {

std::string_view last_path_part(std::string_view path)
{
    const auto cut = path.find_last_of(path_separators());
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string_view folder_part(std::string_view path)
{
    const auto cut = path.find_last_of(path_separators());
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
}

} // namespace qvr::system
