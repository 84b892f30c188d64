#pragma once
// One release of the catalogue: everything its info card shows.

#include <cstdint>
#include <string_view>

namespace qvr {

// Image size in megabits; only these sizes occur on cartridges.
enum class Megabits : std::uint16_t {
    m64 = 64,
    m96 = 96,
    m128 = 128,
    m224 = 224,
    m256 = 256,
    m512 = 512,
};

// Model number of the cartridge's boot (CIC) chip: the chips the card has a
// line for. images::BootChip holds those an image's boot code tells, which
// include 6106 and not 6104.
enum class BootChip : std::uint16_t {
    c6101 = 6101,
    c6102 = 6102,
    c6103 = 6103,
    c6104 = 6104,
    c6105 = 6105,
};

// A yes/no fact that may also be unknown ("N/A" on the card).
enum class Flag : std::uint8_t { no, yes, na };

struct gameinfo {
    std::uint16_t relnum;       // number in the outside release list
    std::string_view cardname;  // title and format, "NBA Jam 2000 [PAL]"
    std::string_view reldate;   // "January 14, 2000"
    bool shownum;               // the card carries the "Release #" line
    std::string_view groupname; // as the group writes it
    Megabits romsize;
    std::uint32_t check1;
    std::uint32_t check2;
    BootChip cic;
    std::string_view gametype; // may be empty, which differs from "N/A"
    Flag cracked;
    Flag trained;
    std::string_view zipname; // archive file name, case as stored
    std::string_view othertext;
};

} // namespace qvr
