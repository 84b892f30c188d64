// libFuzzer target: the whole program on arbitrary key bytes, with the
// checks of checked_run.hpp after every wait and at the end.
#include <cstdio>
#include <cstdlib>

#include "support/checked_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failed = qvr::fuzz::checked_run({data, size});
    if (!failed.empty()) {
        std::fprintf(stderr, "check failed: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
