#include <windows.h>

#include "collection/rename.hpp"
#include "collection/windows/error_text_windows.hpp"
#include "images/windows/system_path.hpp"

namespace qvr {

RenameResult rename_no_replace(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the file system itself refuses a
    // taken name, a link's included; without MOVEFILE_COPY_ALLOWED it never
    // copies.
    const std::wstring source = images::system_path(from);
    const std::wstring target = images::system_path(to);
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return {};
    return {win32_error_text(GetLastError())};
}

} // namespace qvr
