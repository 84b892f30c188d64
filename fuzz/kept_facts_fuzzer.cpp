// libFuzzer target: a cache entry's readings and the kept form of a file's
// report, as read back from a cache file that may hold anything. What it
// accepts it keeps again to the same bytes' meaning: kept anew and read
// back, it reads the same.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cache/kept_facts.hpp"
#include "cache/kept_readings.hpp"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

void check_facts(std::string_view bytes)
{
    const auto report = qvr::cache::decode_facts(bytes, "/c/game.zip");
    if (!report)
        return;
    const std::string again = qvr::cache::encode_facts(*report);
    const auto back = qvr::cache::decode_facts(again, "/c/game.zip");
    if (!back || back->outcome != report->outcome || back->error != report->error ||
        back->images.size() != report->images.size() || qvr::cache::encode_facts(*back) != again)
        fail("a kept report read back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_facts(bytes);
    const auto readings = qvr::cache::decode_readings(bytes);
    for (const auto& reading : readings)
        check_facts(reading.facts);
    if (readings.empty())
        return 0;
    const auto back = qvr::cache::decode_readings(qvr::cache::encode_readings(readings));
    if (back.size() != readings.size())
        fail("an entry's readings read back otherwise");
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i].way != readings[i].way || back[i].facts != readings[i].facts)
            fail("an entry's reading read back otherwise");
    return 0;
}
