#include <windows.h>

#include "collection/rename.hpp"
#include "system/error_words.hpp"
#include "system/windows/system_path.hpp"

namespace qvr {

RenameResult rename_no_replace(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_REPLACE_EXISTING the file system itself refuses a
    // taken name, a link's included; without MOVEFILE_COPY_ALLOWED it never
    // copies.
    const std::wstring source = system::system_path(from);
    const std::wstring target = system::system_path(to);
    if (MoveFileExW(source.c_str(), target.c_str(), 0))
        return {};
    return {system::system_error_words(GetLastError())};
}

} // namespace qvr
