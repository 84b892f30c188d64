/*
 * Draws a release's info card on the console, from a record given directly or looked up by its
 * number. showgame finds the record and hands it to showinfo, which has result prepare the screen
 * and then writes the lines from top to bottom. Sizes, chips and flags are each turned into a
 * ready-made label by a switch over their values. The lines follow the cursor, so the order of the
 * calls is the layout of the card.
 */
#include "screens/card.hpp"

#include <array>
#include <charconv>
#include <string_view>

#include "records/catalogue.hpp"
#include "records/hex8.hpp"
#include "screens/labels.hpp"
#include "ui/boxes.hpp"

namespace qvr {

namespace {

std::string_view size_line(Megabits size)
{
    // There is no default branch, so a compiler can warn when a new size is added to the
    // enumeration without a label.
    switch (size) {
    case Megabits::m64: return labels::size64;
    case Megabits::m96: return labels::size96;
    case Megabits::m128: return labels::size128;
    case Megabits::m224: return labels::size224;
    case Megabits::m256: return labels::size256;
    case Megabits::m512: return labels::size512;
    }
    return {}; // a value outside the enumeration cannot be stored in a record
}

std::string_view cic_line(BootChip cic)
{
    switch (cic) {
    case BootChip::c6101: return labels::cic6101;
    case BootChip::c6102: return labels::cic6102;
    case BootChip::c6103: return labels::cic6103;
    case BootChip::c6104: return labels::cic6104;
    case BootChip::c6105: return labels::cic6105;
    }
    return {};
}

std::string_view crack_line(Flag cracked)
{
    // N/A has a line of its own, so an unknown state is not shown as "no". trainer_line works the
    // same way.
    switch (cracked) {
    case Flag::no: return labels::crackn;
    case Flag::yes: return labels::cracky;
    case Flag::na: return labels::crack;
    }
    return {};
}

std::string_view trainer_line(Flag trained)
{
    switch (trained) {
    case Flag::no: return labels::trainern;
    case Flag::yes: return labels::trainery;
    case Flag::na: return labels::trainer;
    }
    return {};
}

void line(Console& console, std::string_view text) { console.writeline(text); }

// The label is written without a line break, so the value follows it on the same row.
void line(Console& console, std::string_view label, std::string_view value)
{
    console.write(label);
    console.writeline(value);
}

} // namespace

void result(Console& console)
{
    // Clearing comes first, as it would wipe the box if done later; the cursor is then set so that
    // the box starts from a known place.
    console.clear();
    console.move(1, 1);
    found_info_box(console);
}

void showinfo(Console& console, const gameinfo& info)
{
    result(console);
    line(console, labels::name, info.cardname);
    line(console, labels::release, info.reldate);
    // Not every record shows its number; without it the line is left out and the following ones
    // move up.
    if (info.shownum) {
        std::array<char, 5> digits{}; // the largest 16-bit number has 5 digits
        // to_chars writes no closing zero, so the length comes from the returned end: 64 gives two
        // digits. Its error code needs no test, because five places hold any 16-bit number.
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), info.relnum).ptr;
        line(console, labels::releasenum,
             std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
    }
    line(console, labels::group, info.groupname);
    line(console, size_line(info.romsize));

    // Kept in named arrays because the views are used in later statements, when a temporary would
    // already be gone.
    const std::array<char, 8> first = hex8(info.check1);
    const std::array<char, 8> second = hex8(info.check2);
    console.write(labels::check);
    console.write("$");
    console.write(hex8_view(first));
    console.write(", $");
    line(console, hex8_view(second));

    line(console, cic_line(info.cic));
    line(console, labels::gt, info.gametype);
    line(console, crack_line(info.cracked));
    line(console, trainer_line(info.trained));
    line(console, labels::zipn, info.zipname);
    line(console, labels::other, info.othertext);
}

bool showgame(Console& console, std::uint16_t relnum)
{
    // The lookup comes before any drawing, so an unknown number returns false and leaves the
    // screen as it was.
    const gameinfo* info = find_release(relnum);
    if (info == nullptr)
        return false;
    showinfo(console, *info);
    return true;
}

} // namespace qvr
