/*
 * Prints a fixed table of releases as two pages of aligned text. Each row becomes one line: its
 * title, padded with blanks up to a column picked by the row's index, then its format and number
 * in brackets. Compile-time checks tie the table to those columns, so a title too long for its
 * group stops the build instead of being cut.
 */
#include "screens/games_list.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace qvr {

namespace {

struct GamesRow {
    std::string_view title;
    std::string_view format;
    std::string_view number;
};

// The list's rows in the order they are shown. The titles are the list's own
// spelling, which differs in places from the names on the cards.
constexpr GamesRow rows[] = {
    {"A Bugs Life", "PAL", "573"},
    {"Akumajou Dracula Mokushiroku Gaiden", "JAP", "580"},
    {"Bio Hazard 2", "JAP", "629"},
    {"Beetle Adventure Racing", "JAP", "623"},
    {"Bomberman 64 The Second Attack", "USA", "660"},
    {"Castlevania: Legacy of Darkness", "PAL", "609"},
    {"Cybertiger", "USA", "614"},
    {"ECW Hardcore Revolution", "USA", "596"},
    {"Extreme G 2", "JAP", "624"},
    {"Exitebike 64", "USA", "655"},
    {"Hoshi no Kirby 64", "JAP", "626"},
    {"Hydro Thunder", "USA", "603"},
    {"International Track and Field 2000", "USA", "659"},
    {"Iggy-kun no Bura Bura Poyon", "JAP", "589"},
    {"Jeremy McGrath Supercross 2000", "USA", "600"},
    {"Jeremy McGrath Supercross 2000", "PAL", "607"},
    {"Knife Edge Nose Gunner", "JAP", "574"},
    {"Lode Runner 3D", "JAP", "625"},
    {"Mario Party 2", "USA", "582"},
    {"NBA In the Zone 2000", "USA", "597"},
    {"NBA In the Zone 2000", "PAL", "656"},
    {"NBA Jam 2000", "PAL", "572"},
    {"Perfect Dark", "USA", "658"},
    {"PGA European Tour Golf", "PAL", "594"},
    {"Paperboy", "PAL", "611"},
    {"Pokemon Stadium", "PAL", "616"},
    {"Resident Evil 2", "PAL", "586"},
    {"Ridge Racer 64", "USA", "595"},
    {"Shadowgate 64", "JAP", "631"},
    {"South Park Rally", "USA", "599"},
    {"South Park Rally", "PAL", "605"},
    {"Starcraft 64", "PAL", "620"},
    {"Star Wars Episode 1 Racer", "JAP", "621"},
    {"Supercross 2000", "PAL", "590"},
    {"Top Gear Hyper Bike", "USA", "618"},
    {"Top Gear Hyper Bike", "PAL", "617"},
    {"Top Gear Rally 2", "PAL", "592"},
    {"Toy Story 2", "PAL", "583"},
    {"Tony Hawks Pro Skater", "USA", "613"},
    {"Tony Hawks Pro Skater", "PAL", "619"},
    {"Vigilante 8 2nd Offence", "USA", "585"},
    {"Vigilante 8 2nd Offence", "PAL", "598"},
    {"Virtual Pro Wrestling 2", "JAP", "587"},
    {"Worms Armageddon", "USA", "615"},
};

constexpr std::size_t first_page_rows = 24;

// The column of the "[" that opens the format tag is fixed per group of
// rows, whatever the title's length.
constexpr std::size_t tag_column(std::size_t row_index)
{
    // The limits are indexes into rows, counted from 0, while the columns count from 1. A row
    // inserted or moved shifts those after it, and one that crosses a limit takes the next group's
    // column.
    if (row_index < 3)
        return 37;
    if (row_index < 15)
        return 36;
    if (row_index < 24)
        return 33;
    return 27;
}

// At least one blank must stand between every title and its tag.
constexpr bool titles_fit()
{
    // The longest title of the first group has 35 characters: 35 + 1 is 36, still under column 37,
    // which leaves exactly one blank.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].title.size() + 1 >= tag_column(i))
            return false;
    return true;
}
static_assert(std::size(rows) == 44);
static_assert(titles_fit());

std::string games_line(std::size_t row_index)
{
    const GamesRow& row = rows[row_index];
    std::string line(row.title);
    // Ends the padding just before the tag's column: the first row's 11 characters get 25 blanks,
    // and "[" becomes character 37. resize would cut a longer title, which titles_fit rules out.
    line.resize(tag_column(row_index) - 1, ' ');
    line += '[';
    line += row.format;
    line += "] [";
    line += row.number;
    line += ']';
    return line;
}

// The range excludes to, so first_page_rows can end one page and start the next without repeating
// or skipping a row.
void write_rows(Console& console, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        console.writeline(games_line(i));
    }
}

} // namespace

void gamesavailable1(Console& console)
{
    console.clear();
    write_rows(console, 0, first_page_rows);
    console.pause();
    write_rows(console, first_page_rows, std::size(rows));
    console.pause();
}

} // namespace qvr
