#include "support/platform.hpp"

#include <unistd.h>

namespace qvr::test {

std::string missing_feature(Feature feature)
{
    if (feature == Feature::unreadable_files && geteuid() == 0)
        return "running as root, which reads any file: permission cannot be taken away";
    return {};
}

std::string null_device() { return "/dev/null"; }

} // namespace qvr::test
