/*
 * Draws both result boxes through one helper, varying only the middle line.
 */
#include "ui/boxes.hpp"

#include "ui/banner.hpp"

namespace qvr {

namespace {

// middle must bring its own asterisks and padding.
void box(Console& console, std::string_view middle)
{
    console.writeline(bar);
    console.writeline(middle);
    console.writeline(bar);
    console.endline();
}

} // namespace

void found_info_box(Console& console) { box(console, found_info); }

void no_info_box(Console& console) { box(console, noinfo); }

} // namespace qvr
