// libFuzzer target: the image and archive reader on bytes in memory, read
// both as a seekable input and as a stream, held against image_rules.hpp.
#include <cstdio>
#include <cstdlib>

#include "support/image_rules.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string failed = qvr::fuzz::check_images({data, size});
    if (!failed.empty()) {
        std::fprintf(stderr, "check failed: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
