/*
 * Answers the tests' questions about a POSIX system with fixed strings, apart from one check of
 * the effective user.
 */
#include "support/platform.hpp"

#include <cstdlib>
#include <unistd.h>

namespace qvr::test {

std::string missing_feature(Feature feature)
{
    if (feature == Feature::unreadable_files && geteuid() == 0)
        return "running as root, which reads any file: permission cannot be taken away";
    // Every other feature is reported as present, without a probe.
    return {};
}

std::string null_device() { return "/dev/null"; }

std::string cache_home_variable() { return "XDG_CACHE_HOME"; }

void set_environment(const std::string& name, const std::string& value)
{
    ::setenv(name.c_str(), value.c_str(), 1); // NOLINT(concurrency-mt-unsafe): before the tests start threads
}

} // namespace qvr::test
