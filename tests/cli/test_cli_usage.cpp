// The command line's usage: every fault named on one line with the pointer
// to --help and status 2, the help and version, "--", and files named
// without a command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/cli_run.hpp"
#include "support/image_builder.hpp"
#include "support/temp_tree.hpp"

namespace qvr::test {
namespace {

// One faulty command line. A fault found after a command was recognised starts with that command's
// name; one found before it does not.
struct UsageCase {
    std::vector<std::string> args;
    std::string fault; // the first line after "qvrinfo: "
};

TEST(CliUsage, EachFaultIsNamedOnOneLineWithStatusTwo)
{
    // Some entries sit on an edge. 65536 is one past the largest number accepted, and "-1" is read
    // as an option before it can be a number. In "-hj" the unknown j is reported although h alone
    // would print the help. "--json" alone is a valid option, so what is missing is the command or
    // file.
    const std::vector<UsageCase> cases = {
        {{"bogus"}, "unknown command 'bogus'"},
        {{""}, "unknown command ''"},
        {{"\x1b[2Jx"}, "unknown command '\\x1B[2Jx'"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--json"}, "missing command or file"},
        {{"--"}, "missing command or file"},
        {{"--json=yes", "list"}, "option '--json' takes no value"},
        {{"--bogus", "list"}, "unknown option '--bogus'"},
        {{"--jobs", "2", "list"}, "unknown option '--jobs'"},
        {{"idnetify", "a.z64"}, "unknown command 'idnetify'"},
        {{"nosuch", "a.z64"}, "unknown command 'nosuch'"},
        // A bad letter in a cluster after another option is the one named.
        {{"identify", "--json", "-dash.z64"}, "identify: unknown option '-d'"},
        {{"show", "--json", "-12"}, "show: unknown option '-1'"},
        {{"list", "--json", "-xy"}, "list: unknown option '-x'"},
        {{"scan", "--json", "--rename", "-xy", "folder"}, "scan: unknown option '-x'"},
        {{"scan", "--jobs=2", "-rx", "folder"}, "scan: unknown option '-r'"},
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
        // The checks below let the loop go on after a failure, so the trace is what tells which
        // command line failed.
        SCOPED_TRACE(command_text(c.args));
        const CliRun r = run_cli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // The whole of standard error is compared, so a second fault reported for the same command
        // line would fail here.
        EXPECT_EQ(r.err, "qvrinfo: " + c.fault + "\nTry 'qvrinfo --help'.\n");
    }
}

TEST(CliUsage, HelpGoesToStandardOutputAndNamesEveryCommand)
{
    // Help asked of a command must hold the same synopses as the program's own, so show and
    // identify are tried next to the bare options.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"show", "--help"}, {"identify", "-h"}}) {
        SCOPED_TRACE(command_text(args));
        const CliRun r = run_cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.out.starts_with("Usage: qvrinfo ")) << r.out;
        for (const char* usage : {"qvrinfo identify [--json] FILE...", "qvrinfo show [--json] NUMBER...",
                                  "qvrinfo find [--json] NAME FORMAT", "qvrinfo list [--json]"})
            EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
    }
}

// Where a line's description starts: after the first run of blanks that
// follows the line's own text; npos for a line that has none.
std::size_t description_start(const std::string& line)
{
    // The search has to begin past the line's own lead. "  or:  " is seven characters long and
    // holds double blanks itself. An option line indented by two blanks has only one of them left
    // from position 1 on, so its indent is not taken for the gap.
    const std::size_t from = line.starts_with("  or:  ") ? 7 : 1;
    const std::size_t gap = line.find("  ", from);
    // A line with blanks at its end and nothing after them also gives npos.
    return gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
}

TEST(CliUsage, HelpFitsEightyColumnsWithOneColumnForTheDescriptions)
{
    const std::vector<std::string> lines = lines_of(run_cli({"--help"}).out);
    // Counts the lines whose column was really checked, because lines without a description are
    // passed over.
    std::size_t described = 0;
    for (const std::string& line : lines) {
        EXPECT_LT(line.size(), 80U) << line;
        if (line.empty())
            break; // the synopses end here; the options follow
        const std::size_t start = description_start(line);
        if (start != std::string::npos) {
            EXPECT_EQ(start, 24U) << line;
            ++described;
        }
    }
    // Without a lower limit, a help text that lost its double blanks would pass with no column
    // checked at all.
    EXPECT_GE(described, 7U) << "the dialogue's line and each command's";
    const auto options = std::find(lines.begin(), lines.end(), "Options:");
    ASSERT_NE(options, lines.end());
    // Stricter than the loop above: npos is not 24 either, so an option without a description
    // fails. The block ends at the first empty line or at the end of the text.
    for (auto it = options + 1; it != lines.end() && !it->empty(); ++it)
        EXPECT_EQ(description_start(*it), 24U) << *it;
}

TEST(CliUsage, VersionIsTheNameAndNumber)
{
    for (const char* option : {"--version", "-V"}) {
        const CliRun r = run_cli({option});
        EXPECT_EQ(r.status, 0);
        // The number is written out in full, so a change of version has to be made here as well.
        EXPECT_EQ(r.out, "qvrinfo 1.1.0\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliUsage, DoubleDashMakesWhatFollowsAnOperand)
{
    const CliRun found = run_cli({"show", "--", "586"});
    EXPECT_EQ(found.status, 0);
    EXPECT_NE(found.out.find("Release #: 586"), std::string::npos);

    // Without "--" the name would be read as a cluster of option letters. Status 1 with the
    // message on standard output shows it was searched for and not found; a usage fault would give
    // 2 and leave standard output empty.
    const CliRun dashed = run_cli({"find", "--", "-paperboy", "pal"});
    EXPECT_EQ(dashed.status, 1);
    EXPECT_EQ(dashed.out, "No Info Found!\n");
    EXPECT_EQ(dashed.err, "");
}

TEST(CliUsage, OptionsMayFollowTheOperands)
{
    // The option stands after the number and must still take effect; the opening bracket of show's
    // array is the sign that it did.
    const CliRun r = run_cli({"show", "586", "--json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("[")) << r.out;
}

// The program's own options before a command take the same forms as a
// command's: shortened, and "--" before the command.
TEST(CliUsage, OptionsBeforeTheCommandAreReadAsTheCommandsAre)
{
    const std::string usage = run_cli({"--help"}).out;
    const std::string version = run_cli({"--version"}).out;
    // The cases below compare one run with another, and two empty outputs would be equal, so the
    // help must first be known to print something.
    ASSERT_NE(usage, "");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> same_as;
    };
    // Each case pairs a form with the plain spelling that must print the same. "--" ends only the
    // program's own options: in the last case "show" after it is still taken as the command, and
    // the "--json" before it still applies.
    const Case cases[] = {
        {{"--he"}, {"--help"}},
        {{"--versio"}, {"--version"}},
        {{"--v"}, {"-V"}},
        {{"--", "list"}, {"list"}},
        {{"--json", "list"}, {"list", "--json"}},
        {{"--js", "show", "586"}, {"show", "--json", "586"}},
        {{"--json", "--", "show", "586"}, {"show", "586", "--json"}},
    };
    for (const Case& c : cases) {
        const CliRun got = run_cli(c.args);
        const CliRun want = run_cli(c.same_as);
        // Checked on its own, because two runs that failed alike would also have equal output.
        EXPECT_EQ(got.status, 0) << c.args.front() << " " << got.err;
        EXPECT_EQ(got.out, want.out) << c.args.front();
        EXPECT_EQ(got.err, "") << c.args.front();
    }
    // Compared with the text taken before the loop, so the runs in between must not have changed
    // what a shortened option prints.
    EXPECT_EQ(run_cli({"--he"}).out, usage);
    EXPECT_EQ(run_cli({"--versio"}).out, version);
}

TEST(CliUsage, ALongOptionMayBeShortenedWhileItStaysUnique)
{
    // "--js" is enough because it fits only "--json" among the options show knows.
    const CliRun r = run_cli({"show", "--js", "586"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("[")) << r.out;
}

TEST(CliUsage, EachCallReadsItsOwnArgumentsAfresh)
{
    // A parse that stopped early must not leave the next one half read.
    EXPECT_EQ(run_cli({"show", "-x", "586", "572"}).status, 2);
    // The run before stops at "-x" with two numbers still unread. Both releases are looked for
    // below, since a parse that began part of the way along could lose the first and still
    // succeed.
    const CliRun r = run_cli({"show", "586", "572"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Release #: 586"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Release #: 572"), std::string::npos) << r.out;
}

// Changes the working folder for one test and puts it back.
class InFolder {
public:
    // before_ is set in the initialiser list, ahead of the change in the body; the other way round
    // it would record the new folder.
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Runs on an early return from a failed ASSERT too, which matters because the working folder
    // belongs to the whole process and later tests would inherit it.
    ~InFolder() { std::filesystem::current_path(before_); }
    // A copy would put the folder back a second time, at a moment of its own.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::filesystem::path before_;
};

TEST(CliDroppedFiles, FilesWithoutACommandAreIdentified)
{
    TempTree tree;
    // The default recipe gives an intact image, as the verdict checked at the end shows.
    const Bytes image = build_image({});
    tree.file("a.z64", std::string(image.begin(), image.end()));
    const CliRun dropped = run_cli({tree.path("a.z64"), tree.path("missing.z64")});
    const CliRun typed = run_cli({"identify", tree.path("a.z64"), tree.path("missing.z64")});
    // The flag is the only difference expected between the two runs: output, errors and status
    // must agree. It records that the files were named without a command.
    EXPECT_TRUE(dropped.dropped);
    EXPECT_FALSE(typed.dropped);
    EXPECT_EQ(dropped.out, typed.out);
    EXPECT_EQ(dropped.err, typed.err);
    // The missing file decides the status, but the first file's report is still printed in full.
    EXPECT_EQ(dropped.status, 2);
    EXPECT_NE(dropped.out.find("Verdict     : intact"), std::string::npos);
}

TEST(CliDroppedFiles, ACommandNameWinsOverAFileOfThatName)
{
    TempTree tree;
    tree.file("list", "not an image");
    tree.file("game.z64", "not an image");
    // Declared after the tree so that it is destroyed first: the working folder is put back before
    // the tree goes.
    const InFolder here(tree.root());
    // A file called "list" lies in the working folder at this point, and the command must run all
    // the same.
    const CliRun list = run_cli({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_FALSE(list.dropped);
    EXPECT_TRUE(list.out.starts_with("572  NBA Jam 2000 [PAL]")) << list.out;

    // The name is no command's and the file exists, so it is taken as a file. Its content is then
    // refused, whatever its extension says.
    const CliRun file = run_cli({"game.z64"});
    EXPECT_TRUE(file.dropped);
    EXPECT_EQ(file.status, 2);
    EXPECT_EQ(file.err, "qvrinfo: game.z64: not a cartridge image or zip archive\n");
}

// The rule for files named without a command: a first operand that is no
// command's name, and names something there, holds a dot or a separator,
// or is "-", makes every operand a file, the program's options before it
// included; a missing one is identify's error and the rest are read.
TEST(CliDroppedFiles, AnOperandThatLooksLikeAFileIsOneEvenWhenMissing)
{
    TempTree tree;
    const Bytes image = build_image({});
    tree.file("a.z64", std::string(image.begin(), image.end()));
    tree.file("-dash.z64", std::string(image.begin(), image.end()));
    tree.file("noext", std::string(image.begin(), image.end()));
    // The names below are relative, as a user would type them, so the runs must start in the
    // tree's folder.
    const InFolder here(tree.root());
    const CliRun identified = run_cli({"identify", "a.z64"});
    const std::string& typed = identified.out;
    ASSERT_EQ(identified.status, 1) << "an image no release has";

    // The missing file comes first on purpose: its dot alone must make both operands files. Its
    // error goes to standard error only, so standard output equals that of a run with a.z64 alone.
    const CliRun missing_first = run_cli({"nosuch.z64", "a.z64"});
    EXPECT_TRUE(missing_first.dropped);
    EXPECT_EQ(missing_first.status, 2);
    EXPECT_EQ(missing_first.err, "qvrinfo: nosuch.z64: no such file or directory\n");
    EXPECT_EQ(missing_first.out, typed);

    // No dot and nothing there, so the separator decides. Compare "nosuch" in the usage faults
    // above, which has neither and is an unknown command.
    const CliRun in_folder = run_cli({"sub/nosuch"});
    EXPECT_EQ(in_folder.err, "qvrinfo: sub/nosuch: no such file or directory\n");

    // Before the file, after it or after the command's name, the option must give the same
    // document.
    const CliRun json_before = run_cli({"--json", "a.z64"});
    EXPECT_EQ(json_before.status, 1) << json_before.err;
    EXPECT_EQ(json_before.out, run_cli({"a.z64", "--json"}).out);
    EXPECT_EQ(json_before.out, run_cli({"identify", "--json", "a.z64"}).out);

    // The "--" is needed because "-dash.z64" would otherwise be read as options, starting with an
    // unknown "-d".
    const CliRun dashed = run_cli({"--", "-dash.z64"});
    EXPECT_EQ(dashed.status, 1) << dashed.err;
    EXPECT_NE(dashed.out.find("File        : -dash.z64"), std::string::npos) << dashed.out;

    // No dot, no separator, but there: a file.
    const CliRun there = run_cli({"noext"});
    EXPECT_EQ(there.status, 1) << there.err;
    EXPECT_TRUE(there.dropped);
}

} // namespace
} // namespace qvr::test
