#include "support/temp_tree.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace qvr::test {

TempTree::TempTree()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvr-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder under " + pattern);
    root_ = buffer.data();
}

TempTree::~TempTree()
{
    // rm copes with trees deeper than PATH_MAX and with folders a test made
    // unreadable; the root is mkdtemp's, so it needs no quoting.
    const std::string command = "chmod -R u+rwx '" + root_ + "' 2>/dev/null; rm -rf '" + root_ + "'";
    if (std::system(command.c_str()) != 0) // NOLINT(cert-env33-c): a fixed command on a path of our own
        ADD_FAILURE() << "could not remove " << root_;
}

std::string TempTree::path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

void TempTree::file(std::string_view relative, std::string_view content) const
{
    std::ofstream out(path(relative), std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + path(relative));
}

void TempTree::folder(std::string_view relative) const
{
    if (mkdir(path(relative).c_str(), 0755) != 0)
        throw std::runtime_error("cannot make folder " + path(relative));
}

void TempTree::symlink(std::string_view target, std::string_view relative) const
{
    if (::symlink(std::string(target).c_str(), path(relative).c_str()) != 0)
        throw std::runtime_error("cannot make link " + path(relative));
}

void TempTree::fifo(std::string_view relative) const
{
    if (mkfifo(path(relative).c_str(), 0644) != 0)
        throw std::runtime_error("cannot make FIFO " + path(relative));
}

std::string read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace qvr::test
