// A command line whose output cannot be written (a full disk, here
// /dev/full): the fault named on standard error, in the words the dialogue
// uses, and status 3, whatever the command found.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/entry.hpp"

namespace {

std::string read_back(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char chunk[256];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, n);
    return text;
}

TEST(CliOutputFailure, IsNamedOnStandardErrorAndEndsWithStatusThree)
{
    struct Case {
        std::vector<std::string> args;
        int found_status; // what the command ends with when its output is written
    };
    const Case cases[] = {
        {{"list"}, 0},
        {{"show", "586"}, 0},
        {{"show", "1"}, 1}, // No Info Found! still written, still fails
        {{"list", "--json"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::FILE* full = std::fopen("/dev/full", "w");
        if (full == nullptr)
            GTEST_SKIP() << "no /dev/full";
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        std::vector<std::string> storage = {"qvrinfo"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        argv.reserve(storage.size());
        for (std::string& arg : storage)
            argv.push_back(arg.data());

        const qvr::CommandLineResult result = qvr::run_on_streams(argv, full, err);
        EXPECT_EQ(qvr::system::status_code(result.status), 3);
        EXPECT_NE(qvr::system::status_code(result.status), c.found_status);
        EXPECT_EQ(read_back(err), "qvrinfo: cannot write the output: No space left on device\n");
        std::fclose(full);
        std::fclose(err);
    }
}

} // namespace
