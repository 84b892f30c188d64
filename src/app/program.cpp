/*
 * Drives the interactive menu. Each round main() draws the menu and leaves the chosen number in
 * the session's answers, then run() calls the matching screen with that same session. The loop
 * ends on option 6 or when a ProgramEnd is thrown.
 */
#include "app/program.hpp"

#include <limits>

#include "lookup/name_search.hpp"
#include "lookup/numbersearch.hpp"
#include "screens/about.hpp"
#include "screens/credits.hpp"
#include "screens/help.hpp"
#include "ui/banner.hpp"

namespace qvr {

namespace {

constexpr std::string_view menu_lines[] = {
    "",
    "   BETA VERSION! ONLY GAMES FROM 2000 SUPPORTED!",
    "",
    "1.Find ROM Info (Name)",
    "2.Find ROM Info (Release #)",
    "3.HELP",
    "4.About",
    "5.Credits",
    "6.Exit",
    "",
    "Press the # of your option and [ENTER]",
    "",
};

// The menu as its texts write it, built with the program.
constexpr FixedScreen menu_screen = [] {
    FixedScreen screen;
    title_banner(screen, "               *   QVR (ROM) Info Tool   *");
    write_lines(screen, menu_lines);
    screen.write("Option: ");
    return screen;
}();

// A number outside the 16-bit range selects no screen.
std::int16_t option_from(std::int32_t number)
{
    // A bare cast would wrap: 65537 would become 1 and open the first option. Returning 0 matches
    // no option.
    if (number < std::numeric_limits<std::int16_t>::min() || number > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(number);
}

} // namespace

void Program::main()
{
    Console& console = session_.console;
    console.show(menu_screen);
    session_.answers.first = option_from(console.readnumber());
    console.discard();
}

ProgramEnd Program::run()
{
    using ScreenCall = void (*)(Session&);
    // The order follows the menu's numbers 1 to 5, so option 1 is at index 0; change both
    // together.
    static constexpr ScreenCall options[] = {rominfo, numbersearch, help, about, credits};
    ProgramEnd end;
    try {
        for (;;) {
            main();
            const std::int16_t first = session_.answers.first;
            // Any other number, such as 0 or 7, falls through and the menu is drawn again.
            if (first >= 1 && first <= 5)
                options[first - 1](session_);
            else if (first == 6)
                break;
        }
    } catch (const ProgramEnd& e) {
        // Thrown from the menu or any screen, it carries how the program ends; Exit keeps the
        // default value.
        end = e;
    }
    session_.console.finish();
    return end;
}

} // namespace qvr
