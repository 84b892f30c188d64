#include "support/platform.hpp"

#include <cstdlib>
#include <windows.h>

#include "support/temp_tree.hpp"

namespace qvr::test {

namespace {

// Made once in a folder of its own: Windows lets only some users make links
// (developer mode or a privilege), and Wine keeps them only on some versions.
std::string symbolic_links_missing()
{
    TempTree tree;
    tree.file("target");
    const std::wstring link = file_path(tree.path("link")).wstring();
    const std::wstring target = L"target";
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0) {
        const DWORD attributes = GetFileAttributesW(link.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return {};
        return "this system makes symbolic links that are no reparse points";
    }
    return "this system lets this user make no symbolic links (error " + std::to_string(GetLastError()) + ")";
}

} // namespace

std::string missing_feature(Feature feature)
{
    switch (feature) {
    case Feature::fifos: return "Windows has no FIFOs in its file system";
    case Feature::unreadable_files: return "Windows takes read access away by ACLs, not by permission bits";
    case Feature::endless_device: return "Windows has no device like /dev/zero";
    case Feature::byte_names: return "Windows names are UTF-16 and hold no control characters";
    case Feature::symbolic_links: return symbolic_links_missing();
    }
    return "unknown feature";
}

std::string null_device() { return "NUL"; }

std::string cache_home_variable() { return "LOCALAPPDATA"; }

void set_environment(const std::string& name, const std::string& value)
{
    // The C library's copy, which _wgetenv reads, as UTF-16.
    const std::wstring wide_name(name.begin(), name.end());
    const std::wstring wide_value = file_path(value).wstring();
    _wputenv_s(wide_name.c_str(), wide_value.c_str());
}

} // namespace qvr::test
