// libFuzzer target: the kept form of a file's report, as read back from a
// cache file that may hold anything. A report it accepts is one it keeps
// again to the same bytes' meaning: kept anew and read back, it reads the
// same.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cache/kept_facts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto report = qvr::cache::decode_facts(bytes, "/c/game.zip");
    if (!report)
        return 0;
    const std::string again = qvr::cache::encode_facts(*report);
    const auto back = qvr::cache::decode_facts(again, "/c/game.zip");
    if (!back || back->outcome != report->outcome || back->error != report->error ||
        back->images.size() != report->images.size() || qvr::cache::encode_facts(*back) != again) {
        std::fprintf(stderr, "check failed: a kept report read back otherwise\n");
        std::abort();
    }
    return 0;
}
