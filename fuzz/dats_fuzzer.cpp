// libFuzzer target: both DAT readers on bytes in memory, held against
// dat_rules.hpp.
#include <cstdio>
#include <cstdlib>

#include "support/dat_rules.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failed = qvr::fuzz::check_dat({data, size});
    if (!failed.empty()) {
        std::fprintf(stderr, "check failed: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
