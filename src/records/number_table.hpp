#pragma once
// The number keys: the release numbers as the search by number takes them.

#include <array>
#include <cstdint>

#include "records/key_table.hpp"

namespace qvr {

// One key per catalogue release, in ascending order: decimal digits with no
// blank, sign or leading zero, compared as text.
// Kept in even rows of six.
// clang-format off
inline constexpr std::array<KeyEntry, 53> number_keys = {{
    {"572", 572}, {"573", 573}, {"574", 574}, {"578", 578}, {"580", 580}, {"582", 582},
    {"583", 583}, {"585", 585}, {"586", 586}, {"587", 587}, {"589", 589}, {"590", 590},
    {"591", 591}, {"592", 592}, {"594", 594}, {"595", 595}, {"596", 596}, {"597", 597},
    {"598", 598}, {"599", 599}, {"600", 600}, {"603", 603}, {"605", 605}, {"607", 607},
    {"609", 609}, {"611", 611}, {"613", 613}, {"614", 614}, {"615", 615}, {"616", 616},
    {"617", 617}, {"618", 618}, {"619", 619}, {"620", 620}, {"621", 621}, {"622", 622},
    {"623", 623}, {"624", 624}, {"625", 625}, {"626", 626}, {"627", 627}, {"628", 628},
    {"629", 629}, {"631", 631}, {"655", 655}, {"656", 656}, {"658", 658}, {"659", 659},
    {"660", 660}, {"661", 661}, {"662", 662}, {"663", 663}, {"664", 664},
}};
// clang-format on

// A key and its number must say the same thing, or a search would show
// another release than the one typed.
inline constexpr bool keys_match_numbers()
{
    for (const KeyEntry& entry : number_keys) {
        std::uint16_t value = 0;
        for (char digit : entry.key)
            value = static_cast<std::uint16_t>(value * 10 + (digit - '0'));
        if (value != entry.relnum)
            return false;
    }
    return true;
}
static_assert(keys_match_numbers());

} // namespace qvr
