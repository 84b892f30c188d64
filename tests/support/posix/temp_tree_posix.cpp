#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_tree.hpp"

namespace qvr::test {

std::string make_temporary_root()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qvr-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder under " + pattern);
    return buffer.data();
}

bool remove_tree(const std::string& root)
{
    // rm copes with trees deeper than PATH_MAX and with folders a test made
    // unreadable; the root is mkdtemp's, so it needs no quoting.
    const std::string command = "chmod -R u+rwx '" + root + "' 2>/dev/null; rm -rf '" + root + "'";
    return std::system(command.c_str()) == 0; // NOLINT(cert-env33-c): a fixed command on a path of our own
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

std::string link_target(const std::string& path)
{
    char target[4096] = {};
    const ssize_t size = readlink(path.c_str(), target, sizeof target - 1);
    return size < 0 ? "" : std::string(target, static_cast<std::size_t>(size));
}

} // namespace qvr::test
