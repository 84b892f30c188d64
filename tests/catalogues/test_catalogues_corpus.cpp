// The DAT fuzz target's seeds and every input it once failed on, replayed
// with its own rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/dat_rules.hpp"

namespace qvr::test {
namespace {

namespace fs = std::filesystem;
const fs::path fuzz_dir = QVR_FUZZ_DIR;

TEST(DatRegressions, EverySeedAndKeptInputKeepsTheRules)
{
    int replayed = 0;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path dir = fuzz_dir / kind / "dats";
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
            EXPECT_EQ(fuzz::check_dat(bytes), "");
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no seeds found under " << fuzz_dir;
}

} // namespace
} // namespace qvr::test
