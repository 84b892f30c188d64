/*
 * The Windows side of the temporary tree: makes and removes its root, and makes and reads symbolic
 * links. Paths arrive as UTF-8 strings, are handled as wide library paths, and go back through
 * utf8_of.
 */
#include <random>
#include <stdexcept>
#include <system_error>

#include <windows.h>

#include "support/temp_tree.hpp"

namespace qvr::test {

namespace {

std::string utf8_of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string make_temporary_root()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path root = base / ("qvr-test-" + std::to_string(seed()));
        std::error_code error;
        // False also when the name is taken, so an existing folder is never adopted and the loop
        // draws another number.
        if (std::filesystem::create_directory(root, error))
            return utf8_of(root);
    }
    throw std::runtime_error("cannot make a temporary folder under " + utf8_of(base));
}

bool remove_tree(const std::string& root)
{
    // The extended-length form reaches files deeper than MAX_PATH.
    std::filesystem::path absolute = std::filesystem::absolute(file_path(root));
    absolute.make_preferred();
    std::error_code error;
    std::filesystem::remove_all(L"\\\\?\\" + absolute.wstring(), error);
    return !error;
}

void TempTree::symlink(std::string_view target, std::string_view relative) const
{
    // A link to a folder is made as one; the target is taken from the
    // link's own folder, as on POSIX.
    const std::filesystem::path link = file_path(path(relative));
    std::filesystem::path to = file_path(target);
    to.make_preferred();
    std::error_code ignored;
    // A target that does not exist yet counts as a file, so a folder must be made before the link
    // to it. An absolute target replaces the parent path in the join.
    const DWORD folder =
        std::filesystem::is_directory(link.parent_path() / to, ignored) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    // The flag lets a user without administrator rights make links when Developer Mode is on.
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
    return error ? "" : utf8_of(target);
}

} // namespace qvr::test
