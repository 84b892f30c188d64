/*
 * Shows one fixed page of text and waits once for the user. The text sits in constants laid out
 * for exact screen lines: title_banner fills the first three, about_lines the next sixteen, and
 * about_last the line on which the pause waits.
 */
#include "screens/about.hpp"

#include <string_view>

#include "ui/banner.hpp"

namespace qvr {

namespace {

constexpr std::string_view about_title = "               *           ABOUT         *";
// Blanks count too: 15 before the box, then 27 from star to star, make 42.
static_assert(about_title.size() == 42, "the title line closes the 42-column box");

// Screen lines 4 to 19, each ending its line.
constexpr std::string_view about_lines[] = {
    "",
    "QVR (ROM) Info Tool (Version 1.0 Beta) Made in May of 2000",
    "",
    "This tool was made for true ROM collecters and people that just",
    "want to find info on a certain ROM. Lets say you have a .zip file",
    "that you accidentely renamed, and now you want to know the",
    "original zip name. IT COULD HAPPEN! :-)",
    "",
    "Lets say You want to know the checksum of a Rom without actually",
    "having the ROM. What to do? Well...Just look it up with this tool!",
    "",
    "OK...Many of you will think that this tool is so lame it shouldnt",
    "have been released. But I Dont Agree! Just Think if everyone in",
    "the N64 Scene would just make 1 tool,whatever it would be used for",
    "the scene would be much better...(I think)",
    "",
};

// Line 20 gets no line end: the pause waits right after the signature.
constexpr std::string_view about_last = "/QVR";

} // namespace

void about(Session& session)
{
    Console& console = session.console;
    console.clear();
    console.move(1, 1);
    title_banner(console, about_title);
    write_lines(console, about_lines);
    console.write(about_last);
    console.pause();
}

} // namespace qvr
