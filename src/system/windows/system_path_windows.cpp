#include "system/windows/system_path.hpp"

#include <vector>

#include <windows.h>

#include "system/wide_text.hpp"

namespace qvr::system {

namespace {

// wchar_t is a UTF-16 unit on Windows; copied, since the types may not alias.
std::wstring as_wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

} // namespace

std::wstring system_path(std::string_view utf8_path)
{
    const std::u16string wide = utf8_to_utf16(utf8_path);
    if (wide.size() < MAX_PATH)
        return as_wide(wide);
    // The extended-length form takes no "." or ".." and no forward
    // slashes: GetFullPathNameW resolves those first.
    std::wstring given = as_wide(wide);
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return given;
    std::vector<wchar_t> full(needed);
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return given;
    const std::u16string absolute(full.begin(), full.begin() + length);
    return as_wide(extended_length_path(absolute));
}

std::string from_system(std::wstring_view name) { return utf16_to_utf8(std::u16string(name.begin(), name.end())); }

} // namespace qvr::system
