#pragma once
// The name keys of each format. Keys are typed the way the help pages
// teach (lowercase, punctuation removed) and are stored as written here,
// not derived from the names on the cards, from which several differ.

#include <array>

#include "records/key_table.hpp"

namespace qvr {

inline constexpr std::array<KeyEntry, 14> pal_names = {{
    {"resident evil 2", 586},
    {"supercross 2000", 590},
    {"top gear rally 2", 592},
    {"pga european tour golf", 594},
    {"vigilante 8 2nd offence", 598},
    {"jeremy mcgrath supercross 2000", 607},
    {"castlevania legacy of darkness", 609},
    {"paperboy", 611},
    {"south park rally", 605},
    {"pokemon stadium", 616},
    {"top gear hyper bike", 617},
    {"tony hawks pro skater", 619},
    {"starcraft 64", 620},
    {"nba in the zone 2000", 656},
}};

inline constexpr std::array<KeyEntry, 16> usa_names = {{
    {"mario party 2", 582},
    {"vigilante 8 2nd offence", 585},
    {"ridge racer 64", 595},
    {"ecw hardcore revolution", 596},
    {"nba in the zone", 597},
    {"south park rally", 599},
    {"jeremy mcgrath supercross 2000", 600},
    {"hydro thunder", 603},
    {"tony hawks pro skater", 613},
    {"cybertiger", 614},
    {"worms armageddon", 615},
    {"top gear hyper bike", 618},
    {"exitebike 64", 655},
    {"perfect dark", 658},
    {"international track and field 2000", 659},
    {"bomberman 64 the second attack", 660},
}};

inline constexpr std::array<KeyEntry, 11> jap_names = {{
    {"knife edge nose gunner", 574},
    {"akumajou dracula mokushiroku gaiden", 580},
    {"virtual pro wrestling 2", 587},
    {"iggy kun no bura bura poyon", 589},
    {"star wars episode 1 racer", 621},
    {"beetle adventure racing", 623},
    {"extreme g 2", 624},
    {"lode runner 3d", 625},
    {"hoshi no kirby 64", 626},
    {"bio hazard 2", 629},
    {"shadowgate 64", 631},
}};

} // namespace qvr
