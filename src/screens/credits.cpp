#include "screens/credits.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "ui/banner.hpp"

namespace qvr {

namespace {

constexpr std::string_view credits_title = "               *          CREDITS        *";
static_assert(credits_title.size() == 42, "the title line closes the 42-column box");

// Screen lines 4 to 11, each ending its line; the greetings follow.
constexpr std::string_view head_lines[] = {
    "",
    "Programming: QVR of Orlavine",
    "",
    "Please report any bugs to me (QVR) on tarvox",
    "And if you have any suggestions please tell me that also!",
    "",
    "I would like to greet the following people:",
    "",
};

struct Greeting {
    std::string_view handle;
    std::string_view role;
};

// The greetings block: the first paired_lines lines hold two entries each,
// every later line one.
// Kept in the pairs the block shows.
// clang-format off
constexpr Greeting greetings[] = {
    {"Wrenlow", "beta tester"},             {"Quibbet", "beta tester"},
    {"Marrowax", "Orlavine"},               {"Fennick", "Orlavine"},
    {"Olvastro", "checked the checksums"},  {"Zundrel", "kept the release list"},
    {"Tibbleroo", "late-night company"},    {"Quillstead", "found the first bug"},
    {"Nimsquit", "ideas for the menu"},     {"Yarrowin", "proofreading"},
    {"Plimsy", "lent a spare drive"},       {"Vantrel", "Orlavine"},
    {"Ostrubel", "moral support"},          {"Gemmock", "beta tester"},
    {"Brannick", "for the patience"},
    {"Keldaroo", "for asking when it would be done"},
};
// clang-format on
constexpr std::size_t paired_lines = 7;
constexpr std::size_t block_lines = 9;

// Columns of an entry: the handle field, then ": ", then the role. The
// first role of a paired line is padded so the second entry starts at
// column 35.
constexpr std::size_t handle_width = 10;
constexpr std::string_view separator = ": ";
constexpr std::size_t first_role_width = 22;
constexpr std::size_t entry_width = handle_width + separator.size() + first_role_width;

static_assert(std::size(greetings) == 2 * paired_lines + (block_lines - paired_lines),
              "every line of the block has its entries");

// Every handle fits its field, every first role its 22 columns, no role
// ends in a blank (nothing trails a line) and no line wraps.
constexpr bool block_fits()
{
    for (std::size_t i = 0; i < std::size(greetings); ++i) {
        const Greeting& g = greetings[i];
        if (g.handle.empty() || g.handle.size() > handle_width || g.handle.front() == ' ')
            return false;
        if (g.role.empty() || g.role.back() == ' ')
            return false;
        const bool first_of_pair = i < 2 * paired_lines && i % 2 == 0;
        if (first_of_pair && g.role.size() > first_role_width)
            return false;
        const std::size_t start = i < 2 * paired_lines && i % 2 == 1 ? entry_width : 0;
        if (start + handle_width + separator.size() + g.role.size() >= screen_cols)
            return false;
    }
    return true;
}
static_assert(block_fits(), "the greetings fit the block's columns");

void append_padded(std::string& line, std::string_view text, std::size_t width)
{
    line += text;
    line.append(width - text.size(), ' ');
}

std::string entry(const Greeting& g)
{
    std::string text;
    append_padded(text, g.handle, handle_width);
    text += separator;
    text += g.role;
    return text;
}

// Line n of the block, counted from 0.
std::string greeting_line(std::size_t n)
{
    if (n >= paired_lines)
        return entry(greetings[paired_lines + n]);
    std::string line;
    append_padded(line, entry(greetings[2 * n]), entry_width);
    line += entry(greetings[2 * n + 1]);
    return line;
}

// Line 22 gets no line end: the pause waits right after it.
constexpr std::string_view credits_last = "And everyone who I forgot to add...sorry about that.";

} // namespace

void credits(Session& session)
{
    Console& console = session.console;
    console.clear();
    console.move(1, 1);
    title_banner(console, credits_title);
    write_lines(console, head_lines);
    for (std::size_t n = 0; n < block_lines; ++n) {
        console.writeline(greeting_line(n));
    }
    console.endline(); // the empty line 21
    console.write(credits_last);
    console.pause();
}

} // namespace qvr
