// libFuzzer target: the key decoder alone, fed bytes with the time that
// passed before each, held against the key rules of key_rules.hpp.
#include <cstdio>
#include <cstdlib>

#include "support/key_rules.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failed = qvr::fuzz::check_keys({data, size});
    if (!failed.empty()) {
        std::fprintf(stderr, "check failed: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
