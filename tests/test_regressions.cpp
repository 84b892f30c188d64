// Every fuzz seed and every input a fuzzer once failed on, replayed with the
// fuzzers' own checks, so the ordinary suite (and its sanitizer run) keeps
// them passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/checked_run.hpp"
#include "../fuzz/key_rules.hpp"

namespace {

namespace fs = std::filesystem;

// Found from the path the compiler was given for this file, so the source tree must still be in
// place when the tests run. The two parent_path steps drop the file name and then tests.
const fs::path fuzz_dir = fs::path(__FILE__).parent_path().parent_path() / "fuzz";

struct Input {
    std::string target; // program or keys
    fs::path path;
};

std::vector<Input> inputs()
{
    std::vector<Input> found;
    for (const char* target : {"program", "keys"}) {
        for (const char* kind : {"corpus", "regressions"}) {
            const fs::path dir = fuzz_dir / kind / target;
            // Either folder may be absent for a target; directory_iterator would throw on a
            // missing one.
            if (!fs::is_directory(dir))
                continue;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file())
                    found.push_back(Input{target, entry.path()});
        }
    }
    // Directory iteration has no specified order, so sorting keeps the order of the tests the same
    // between runs.
    std::sort(found.begin(), found.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
    return found;
}

std::vector<std::uint8_t> contents(const fs::path& path)
{
    // A file that can't be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter as its
// path.
void PrintTo(const Input& input, std::ostream* os) { *os << input.path; }

class FuzzInput : public ::testing::TestWithParam<Input> {};

TEST(FuzzInputs, AreThere)
{
    // Without them the replay below would pass on nothing.
    const auto all = inputs();
    EXPECT_GE(std::count_if(all.begin(), all.end(), [](const Input& i) { return i.target == "program"; }), 20);
    EXPECT_GE(std::count_if(all.begin(), all.end(), [](const Input& i) { return i.target == "keys"; }), 5);
}

TEST_P(FuzzInput, PassesTheFuzzChecks)
{
    const std::vector<std::uint8_t> data = contents(GetParam().path);
    // Both checks return a description of what failed, and an empty string means the input passed.
    const std::string failed = GetParam().target == "program" ? qvr::fuzz::checked_run(data) : qvr::fuzz::check_keys(data);
    EXPECT_EQ(failed, "") << GetParam().path;
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so
// corpus/keys/a-b.bin becomes corpus_keys_a_b_bin. Files in one folder must therefore differ in
// more than punctuation.
std::string input_name(const ::testing::TestParamInfo<Input>& info)
{
    const fs::path& path = info.param.path;
    std::string name = path.parent_path().parent_path().filename().string() + "_" + info.param.target + "_" +
                       path.filename().string();
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Each file found becomes its own test, so a new input needs no change here.
INSTANTIATE_TEST_SUITE_P(Replay, FuzzInput, ::testing::ValuesIn(inputs()), input_name);

} // namespace
