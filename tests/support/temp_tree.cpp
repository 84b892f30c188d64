/*
 * Builds a test's folder tree between make_temporary_root and remove_tree, which each platform
 * supplies. Relative names come in with '/'; path() puts them under the root in native form, and
 * file_path() converts the result just before the file system is called.
 */
#include "support/temp_tree.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "system/path_parts.hpp"

namespace qvr::test {

TempTree::TempTree() : root_(make_temporary_root()) {}

TempTree::~TempTree()
{
    // A destructor must not throw, so a failed removal is recorded as a test failure.
    if (!remove_tree(root_))
        ADD_FAILURE() << "could not remove " << root_;
}

std::string TempTree::path(std::string_view relative) const
{
    std::string path = root_;
    path.push_back(system::native_separator());
    for (const char c : relative)
        path.push_back(c == '/' ? system::native_separator() : c);
    return path;
}

void TempTree::file(std::string_view relative, std::string_view content) const
{
    std::ofstream out(file_path(path(relative)), std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path(relative));
}

void TempTree::folder(std::string_view relative) const
{
    std::error_code error;
    // False without an error when the folder already exists, so making it twice throws too.
    if (!std::filesystem::create_directory(file_path(path(relative)), error))
        throw std::runtime_error("cannot make folder " + path(relative));
}

std::filesystem::path file_path(std::string_view utf8)
{
    // char8_t marks the text as UTF-8; plain char would be read in the native narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string read_whole(const std::string& path)
{
    std::ifstream in(file_path(path), std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace qvr::test
