#pragma once
// The UTF-16 path the Win32 file calls take for a UTF-8 path. Windows only.

#include <string>
#include <string_view>

namespace qvr::system {

// The path as UTF-16; one that would pass MAX_PATH made absolute and given
// the extended-length prefix, so deep trees open too.
std::wstring system_path(std::string_view utf8_path);

// A UTF-16 name from the system, as UTF-8.
std::string from_system(std::wstring_view name);

} // namespace qvr::system
