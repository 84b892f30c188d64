/*
 * Makes, links and removes the temporary folders of the tests through the Windows API. Paths come
 * in and go out as UTF-8 strings and are turned into wide paths for the system calls. Removal
 * works on extended-length paths, so that trees deeper than MAX_PATH can be cleared as well.
 */
#include <random>
#include <stdexcept>
#include <system_error>

#include <windows.h>

#include "support/temp_tree.hpp"

namespace qvr::test {

namespace {

// Goes through u8string, since path::string() would convert to the active code page and could lose
// characters.
std::string utf8_of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Removes a folder and all in it by its "\\?\" path. Links and junctions
// are removed themselves, never followed.
bool remove_extended(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return DeleteFileW(path.c_str()) != 0;
    bool removed = true;
    // A folder link skips the listing, so its target's contents stay; RemoveDirectoryW below then
    // takes away the link alone.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW entry;
        HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring_view name = entry.cFileName;
                // The recursive call stands before "&& removed" so that it still runs after an
                // earlier failure: one stuck entry does not keep its siblings from being removed.
                if (name != L"." && name != L"..")
                    removed = remove_extended(path + L"\\" + entry.cFileName) && removed;
            } while (FindNextFileW(find, &entry));
            // An open search handle would keep the folder from going away.
            FindClose(find);
        }
    }
    return RemoveDirectoryW(path.c_str()) != 0 && removed;
}

} // namespace

std::string make_temporary_root()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path root = base / ("qvr-test-" + std::to_string(seed()));
        std::error_code error;
        // create_directory returns false for a name already taken, so the loop draws another
        // number.
        if (std::filesystem::create_directory(root, error))
            return utf8_of(root);
    }
    throw std::runtime_error("cannot make a temporary folder under " + utf8_of(base));
}

bool remove_tree(const std::string& root)
{
    // The extended-length form reaches files deeper than MAX_PATH, which the
    // C++ library's remove_all does not.
    std::filesystem::path absolute = std::filesystem::absolute(file_path(root));
    // Windows does not normalize a path after the "\\?\" prefix: it must be absolute and use
    // backslashes.
    absolute.make_preferred();
    return remove_extended(L"\\\\?\\" + absolute.wstring());
}

void TempTree::symlink(std::string_view target, std::string_view relative) const
{
    // A link to a folder is made as one; the target is taken from the
    // link's own folder, as on POSIX.
    const std::filesystem::path link = file_path(path(relative));
    std::filesystem::path to = file_path(target);
    to.make_preferred();
    std::error_code ignored;
    // Windows fixes the kind of a link when it is made, so a target folder must exist before its
    // link; a missing target gives a file link.
    const DWORD folder =
        std::filesystem::is_directory(link.parent_path() / to, ignored) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    if (CreateSymbolicLinkW(link.c_str(), to.c_str(), folder | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) == 0)
        throw std::runtime_error("cannot make link " + path(relative));
}

void TempTree::fifo(std::string_view relative) const
{
    throw std::runtime_error("no FIFO on Windows: " + path(relative));
}

std::string link_target(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(file_path(path), error);
    // A path that is no link, or cannot be read, gives an empty string.
    return error ? "" : utf8_of(target);
}

} // namespace qvr::test
