// The command line's usage: every fault named on one line with the pointer
// to --help and status 2, the help and version, "--", and files named
// without a command.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_run.hpp"
#include "support/image_builder.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

struct UsageCase {
    std::vector<std::string> args;
    std::string fault; // the first line after "qvrinfo: "
};

TEST(CliUsage, EachFaultIsNamedOnOneLineWithStatusTwo)
{
    const std::vector<UsageCase> cases = {
        {{"bogus"}, "unknown command 'bogus'"},
        {{""}, "unknown command ''"},
        {{"\x1b[2Jx"}, "unknown command '\\x1B[2Jx'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--json", "list"}, "unknown option '--json'"},
        {{"identify"}, "identify: missing file"},
        {{"identify", "--json"}, "identify: missing file"},
        {{"identify", "--frobnicate", "a.z64"}, "identify: unknown option '--frobnicate'"},
        {{"show"}, "show: missing release number"},
        {{"show", "abc"}, "show: invalid release number 'abc' (a number from 0 to 65535)"},
        {{"show", "65536"}, "show: invalid release number '65536' (a number from 0 to 65535)"},
        {{"show", "586", "5x"}, "show: invalid release number '5x' (a number from 0 to 65535)"},
        {{"show", "+5"}, "show: invalid release number '+5' (a number from 0 to 65535)"},
        {{"show", " 5"}, "show: invalid release number ' 5' (a number from 0 to 65535)"},
        {{"show", ""}, "show: invalid release number '' (a number from 0 to 65535)"},
        {{"show", "-1"}, "show: unknown option '-1'"},
        {{"show", "--json=yes", "586"}, "show: option '--json' takes no value"},
        {{"find"}, "find: missing game name and format"},
        {{"find", "paperboy"}, "find: missing format"},
        {{"find", "paperboy", "pal", "usa"}, "find: unexpected argument 'usa'"},
        {{"find", "paperboy", "eur"}, "find: unknown format 'eur' (pal, usa or jap)"},
        {{"find", "paperboy", "pal "}, "find: unknown format 'pal ' (pal, usa or jap)"},
        {{"list", "all"}, "list: unexpected argument 'all'"},
        {{"list", "-j"}, "list: unknown option '-j'"},
        {{"list", "-hj"}, "list: unknown option '-j'"},
        {{"list", "--help=all"}, "list: option '--help' takes no value"},
        {{"list", "--jsonx"}, "list: unknown option '--jsonx'"},
        {{"show", "586", "--bogus=3"}, "show: unknown option '--bogus'"},
    };
    for (const UsageCase& c : cases) {
        const CliRun r = run_cli(c.args);
        const std::string what = c.args.empty() ? "" : c.args.front() + " ...";
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, "qvrinfo: " + c.fault + "\nTry 'qvrinfo --help'.\n") << what;
    }
}

TEST(CliUsage, HelpGoesToStandardOutputAndNamesEveryCommand)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"show", "--help"}, {"identify", "-h"}}) {
        const CliRun r = run_cli(args);
        EXPECT_EQ(r.status, 0) << args.front();
        EXPECT_EQ(r.err, "") << args.front();
        EXPECT_TRUE(r.out.starts_with("Usage: qvrinfo ")) << r.out;
        for (const char* usage : {"qvrinfo identify [--json] FILE...", "qvrinfo show [--json] NUMBER...",
                                  "qvrinfo find [--json] NAME FORMAT", "qvrinfo list [--json]"})
            EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
    }
}

TEST(CliUsage, VersionIsTheNameAndNumber)
{
    for (const char* option : {"--version", "-V"}) {
        const CliRun r = run_cli({option});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "qvrinfo 1.1.0\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliUsage, DoubleDashMakesWhatFollowsAnOperand)
{
    const CliRun found = run_cli({"show", "--", "586"});
    EXPECT_EQ(found.status, 0);
    EXPECT_NE(found.out.find("Release #: 586"), std::string::npos);

    const CliRun dashed = run_cli({"find", "--", "-paperboy", "pal"});
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.out, "No Info Found!\n");
    EXPECT_EQ(dashed.err, "");
}

TEST(CliUsage, OptionsMayFollowTheOperands)
{
    const CliRun r = run_cli({"show", "586", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("[")) << r.out;
}

TEST(CliUsage, ALongOptionMayBeShortenedWhileItStaysUnique)
{
    const CliRun r = run_cli({"show", "--js", "586"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("[")) << r.out;
}

TEST(CliUsage, EachCallReadsItsOwnArgumentsAfresh)
{
    // A parse that stopped early must not leave the next one half read.
    EXPECT_EQ(run_cli({"show", "-x", "586", "572"}).status, 2);
    const CliRun r = run_cli({"show", "586", "572"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Release #: 586"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Release #: 572"), std::string::npos) << r.out;
}

// Changes the working folder for one test and puts it back.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

TEST(CliDroppedFiles, FilesWithoutACommandAreIdentified)
{
    TempTree tree;
    const Bytes image = build_image({});
    tree.file("a.z64", std::string(image.begin(), image.end()));
    const CliRun dropped = run_cli({tree.path("a.z64"), tree.path("missing.z64")});
    const CliRun typed = run_cli({"identify", tree.path("a.z64"), tree.path("missing.z64")});
    EXPECT_TRUE(dropped.dropped);
    EXPECT_FALSE(typed.dropped);
    EXPECT_EQ(dropped.out, typed.out);
    EXPECT_EQ(dropped.err, typed.err);
    EXPECT_EQ(dropped.status, 2);
    EXPECT_NE(dropped.out.find("Verdict     : intact"), std::string::npos);
}

TEST(CliDroppedFiles, ACommandNameWinsOverAFileOfThatName)
{
    TempTree tree;
    tree.file("list", "not an image");
    tree.file("game.z64", "not an image");
    const InFolder here(tree.root());
    const CliRun list = run_cli({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_FALSE(list.dropped);
    EXPECT_TRUE(list.out.starts_with("572  NBA Jam 2000 [PAL]")) << list.out;

    const CliRun file = run_cli({"game.z64"});
    EXPECT_TRUE(file.dropped);
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "qvrinfo: game.z64: not a cartridge image or zip archive\n");
}

} // namespace
} // namespace qvr::test
