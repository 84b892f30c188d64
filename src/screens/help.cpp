#include "screens/help.hpp"

#include <string_view>

#include "ui/banner.hpp"

namespace qvr {

namespace {

// Unlike the other banners, these titles carry the page number in columns
// 1 to 6, left of the box.
constexpr std::string_view page1_title = " (1/2)         *          HELP           *";
constexpr std::string_view page2_title = " (2/2)         *          HELP           *";
static_assert(page1_title.size() == 42 && page2_title.size() == 42, "a title line closes the 42-column box");

// Screen lines 4 to 20 of page 1; every one ends its line, so the pause
// waits on line 21 below an empty line 20.
constexpr std::string_view page1_lines[] = {
    "",
    "OK! This is how you use QVR IT:",
    "",
    "Use only small characters when you search for a game...infact:",
    "NEVER use any characters that are in CAPS when you use this tool...",
    "And if the game name have a . , - or anything other than normal",
    "letters, please remove them!",
    "",
    "Say you want to find the game: Human Grand Prix, the japaneese version..",
    "Then you would simply type: human grand prix",
    "And then on the next input: jap",
    "",
    "And if you want to find the game: J-League Live 64",
    "You would then type: j league live 64",
    "",
    "Well...I think you get the point....its not difficult at all...",
    "",
};

// Screen lines 4 to 8 of page 2.
constexpr std::string_view page2_lines[] = {
    "",
    "Remember to use non-caps only....if you use any characters that are in CAPS",
    "well I dont think anything will happen really....try it if you must...",
    "",
    "That should be it....but if you experience any problems using this tool",
};

// Line 9 of page 2 gets no line end: the pause waits right after it.
constexpr std::string_view page2_last = "please contact me (QVR) on tarvox";

} // namespace

void help(Session& session)
{
    Console& console = session.console;

    console.clear();
    console.move(1, 1);
    title_banner(console, page1_title);
    write_lines(console, page1_lines);
    console.pause();

    // The clear already leaves the cursor at 1,1.
    console.clear();
    title_banner(console, page2_title);
    write_lines(console, page2_lines);
    console.write(page2_last);
    console.pause();
}

} // namespace qvr
