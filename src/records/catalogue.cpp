/*
 * Holds the built-in releases in one table and finds a release in it by its number. The table is
 * kept in ascending order of relnum, and find_release relies on that order because it narrows the
 * range by halves instead of walking through the entries. A check made during the build guards the
 * order, so a misplaced block stops the build rather than making a lookup miss. To add a release,
 * put its block where its number belongs and raise release_count in the header by one.
 */
#include "records/catalogue.hpp"

#include <algorithm>

namespace qvr {

// A constant expression, so the table costs nothing at start-up and the
// order below is checked when the program is built.
// One release per block.
// clang-format off
constexpr std::array<gameinfo, release_count> releases = {{
    {.relnum = 572, .cardname = "NBA Jam 2000 [PAL]",
     .reldate = "January 14, 2000", .shownum = true,
     .groupname = "Network International Ltd.", .romsize = Megabits::m128,
     .check1 = 0xB6D0CAA0, .check2 = 0xE3F493C8, .cic = BootChip::c6102,
     .gametype = "Basketball", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Nil-nj2k.zip", .othertext = ""},

    {.relnum = 573, .cardname = "A Bugs Life [PAL]",
     .reldate = "January 14, 2000", .shownum = false,
     .groupname = "iNTERNATiONAL NETWORK of CHAOS", .romsize = Megabits::m96,
     .check1 = 0x8F12C096, .check2 = 0x45DC17E1, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::yes,
     .zipname = "Inc-bugs.zip", .othertext = ""},

    {.relnum = 574, .cardname = "Knife Edge: Nose Gunner [JAP]",
     .reldate = "January 14, 2000", .shownum = true,
     .groupname = "MENACE", .romsize = Megabits::m64,
     .check1 = 0x931AEF3F, .check2 = 0xEF196B90, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::yes,
     .zipname = "Mnc-edge.zip", .othertext = ""},

    {.relnum = 578, .cardname = "Robot Ponkottsu 64: Caramel of the 7 Seas [JAP]",
     .reldate = "January 16, 2000", .shownum = true,
     .groupname = "MENACE", .romsize = Megabits::m256,
     .check1 = 0x272B690F, .check2 = 0xAD0A7A77, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-rp64.zip", .othertext = ""},

    {.relnum = 580, .cardname = "Akumajou Dracula Mokushiroku Gaiden [JAP]",
     .reldate = "January 18, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0xA5533106, .check2 = 0xB9F25E5B, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-admg.zip", .othertext = ""},

    {.relnum = 582, .cardname = "Mario Party 2 [USA]",
     .reldate = "January 24, 2000", .shownum = false,
     .groupname = "Menace", .romsize = Megabits::m256,
     .check1 = 0x9EA95858, .check2 = 0xAF72B618, .cic = BootChip::c6102,
     .gametype = "Small Multiplayer games", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-mp2u.zip", .othertext = ""},

    {.relnum = 583, .cardname = "Toy Story 2 [PAL]",
     .reldate = "January 25, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m96,
     .check1 = 0xCCEB3858, .check2 = 0x26952D97, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::yes,
     .zipname = "mnc-ts2p.zip", .othertext = ""},

    {.relnum = 585, .cardname = "Vigilante 8 2nd Offense [USA]",
     .reldate = "February 2, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m96,
     .check1 = 0xF5C5866D, .check2 = 0x052713D9, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Tc-vig82.zip", .othertext = ""},

    {.relnum = 586, .cardname = "Resident Evil 2 [PAL]",
     .reldate = "February 2, 2000", .shownum = true,
     .groupname = "Network International Ltd.", .romsize = Megabits::m512,
     .check1 = 0x9B500E8E, .check2 = 0xE90550B3, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "nil-re2p.zip", .othertext = ""},

    {.relnum = 587, .cardname = "Virtual Pro Wrestling 2 [JAP]",
     .reldate = "February 3, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m256,
     .check1 = 0xCD094235, .check2 = 0x88074B62, .cic = BootChip::c6102,
     .gametype = "Wrestling", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-vpw2.zip", .othertext = ""},

    {.relnum = 589, .cardname = "Iggy-kun no Bura Bura Poyon [JAP]",
     .reldate = "February 3, 2000", .shownum = false,
     .groupname = "iNTERNATiONAL NETWORK of CHAOS", .romsize = Megabits::m64,
     .check1 = 0x69458B9E, .check2 = 0xFC95F936, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Inc-iggy.zip", .othertext = ""},

    {.relnum = 590, .cardname = "Supercross 2000 [PAL]",
     .reldate = "February 7, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m128,
     .check1 = 0x2CBB127F, .check2 = 0x09C2BFD8, .cic = BootChip::c6102,
     .gametype = "MotoCross", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "hs-sc2pm.zip", .othertext = ""},

    {.relnum = 591, .cardname = "Disneys Tarzan [USA]",
     .reldate = "February 9, 2000", .shownum = true,
     .groupname = "THE CORPORATION", .romsize = Megabits::m128,
     .check1 = 0xCBFE69C7, .check2 = 0xF2C0AB2A, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "tc-tarzn.zip", .othertext = ""},

    {.relnum = 592, .cardname = "Top Gear Rally 2 [PAL]",
     .reldate = "February 10, 2000", .shownum = false,
     .groupname = "PARADOX [PDX]", .romsize = Megabits::m96,
     .check1 = 0xBEBAB677, .check2 = 0x51B0B5E4, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "pdx-top2.zip", .othertext = ""},

    {.relnum = 594, .cardname = "PGA European Tour Golf [PAL]",
     .reldate = "February 11, 2000", .shownum = false,
     .groupname = "iNTERNATiONAL NETWORK of CHAOS", .romsize = Megabits::m128,
     .check1 = 0xEE08C602, .check2 = 0x6BC2D5A6, .cic = BootChip::c6102,
     .gametype = "Golf", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Inc-petg.zip", .othertext = ""},

    {.relnum = 595, .cardname = "Ridge Racer 64 [USA]",
     .reldate = "February 15, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m256,
     .check1 = 0x2500267E, .check2 = 0x2A7EC3CE, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::yes,
     .zipname = "Tc-ridge.zip", .othertext = ""},

    {.relnum = 596, .cardname = "ECW Hardcore Revolution [USA]",
     .reldate = "February 16, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m256,
     .check1 = 0xBDF9766D, .check2 = 0xBD068D70, .cic = BootChip::c6102,
     .gametype = "Wrestling", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Tc-ecwhr.zip", .othertext = ""},

    {.relnum = 597, .cardname = "NBA In the Zone 2000 [USA]",
     .reldate = "February 19, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x8DF95B18, .check2 = 0xECDA497B, .cic = BootChip::c6102,
     .gametype = "Basketball", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-zn2k.zip", .othertext = ""},

    {.relnum = 598, .cardname = "Vigilante 8 2nd Offense [PAL]",
     .reldate = "February 25, 2000", .shownum = false,
     .groupname = "NoIsY BoYz Crew Germany [NBCG]", .romsize = Megabits::m96,
     .check1 = 0xDD10BC7E, .check2 = 0xF900B351, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "nbcg-v82.zip", .othertext = ""},

    {.relnum = 599, .cardname = "South Park Rally [USA]",
     .reldate = "February 28, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m128,
     .check1 = 0x07F3B276, .check2 = 0xEC8F3D39, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::yes,
     .zipname = "tc-sprly.zip", .othertext = ""},

    {.relnum = 600, .cardname = "Jeremy McGrath Supercross 2000 [USA]",
     .reldate = "February 26, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0xBB30B1A5, .check2 = 0xFCF712CE, .cic = BootChip::c6102,
     .gametype = "MotoCross", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "mnc-jmsc.zip", .othertext = ""},

    {.relnum = 603, .cardname = "Hydro Thunder [USA]",
     .reldate = "March 1, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m224,
     .check1 = 0xC8DC65EB, .check2 = 0x3D8C8904, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Tc-hydro.zip", .othertext = ""},

    {.relnum = 605, .cardname = "South Park Rally [PAL]",
     .reldate = "March 3, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m128,
     .check1 = 0x4F8AFC3A, .check2 = 0xF7912DF2, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "tc-sprp.zip", .othertext = ""},

    {.relnum = 607, .cardname = "Jeremy McGrath Supercross 2000 [PAL]",
     .reldate = "March 3, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m128,
     .check1 = 0x21F7ABFB, .check2 = 0x6A8AA7E8, .cic = BootChip::c6102,
     .gametype = "MotoCross", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-jms2k.zip", .othertext = ""},

    {.relnum = 609, .cardname = "Castlevania: Legacy of Darkness [PAL]",
     .reldate = "March 7, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0xA2C54BE7, .check2 = 0x6719CBB2, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-clod.zip", .othertext = ""},

    {.relnum = 611, .cardname = "Paperboy [PAL]",
     .reldate = "March 7, 2000", .shownum = false,
     .groupname = "TRSI Lightforce & Fusion", .romsize = Megabits::m96,
     .check1 = 0xAC976B38, .check2 = 0xC3A9C97A, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Trsi-pbp.zip", .othertext = ""},

    {.relnum = 613, .cardname = "Tony Hawks Pro Skater [USA]",
     .reldate = "March 15, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m96,
     .check1 = 0x204EC022, .check2 = 0xB119D185, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::yes,
     .zipname = "mnc-thps.zip", .othertext = ""},

    {.relnum = 614, .cardname = "CyberTiger [USA]",
     .reldate = "March 16, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0xE8FC8EA1, .check2 = 0x9F738391, .cic = BootChip::c6102,
     .gametype = "Golf", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "mnc-ctgr.zip", .othertext = ""},

    {.relnum = 615, .cardname = "Worms Armageddon [USA]",
     .reldate = "March 22, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m96,
     .check1 = 0x13E959A0, .check2 = 0x0E93CAB0, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-worm.zip", .othertext = ""},

    {.relnum = 616, .cardname = "Pokemon Stadium [PAL]",
     .reldate = "March 23, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m256,
     .check1 = 0x84077275, .check2 = 0x57315B9C, .cic = BootChip::c6103,
     .gametype = "", .cracked = Flag::yes, .trained = Flag::no,
     .zipname = "Tc-pokep.zip", .othertext = ""},

    {.relnum = 617, .cardname = "Top Gear Hyper Bike [PAL]",
     .reldate = "March 23, 2000", .shownum = false,
     .groupname = "LIGHTFORCE TEAM", .romsize = Megabits::m128,
     .check1 = 0x5F3F49C6, .check2 = 0x0DC714B0, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "lfc-tghb.zip", .othertext = ""},

    {.relnum = 618, .cardname = "Top Gear Hyper Bike [USA]",
     .reldate = "March 23, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x8ECC02F0, .check2 = 0x7F8BDE81, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-tghb.zip", .othertext = ""},

    {.relnum = 619, .cardname = "Tony Hawks Pro Skater [PAL]",
     .reldate = "March 24, 2000", .shownum = false,
     .groupname = "Network International Ltd.", .romsize = Megabits::m96,
     .check1 = 0x9F8926A5, .check2 = 0x0587B409, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Nil-thps.zip", .othertext = ""},

    {.relnum = 620, .cardname = "StarCraft 64 [PAL]",
     .reldate = "March 24, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m256,
     .check1 = 0x42CF5EA3, .check2 = 0x9A1334DF, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-sc64.zip", .othertext = ""},

    {.relnum = 621, .cardname = "Star Wars Episode 1 Racer [JAP]",
     .reldate = "March 24, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m256,
     .check1 = 0x61F5B152, .check2 = 0x046122AB, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-sw1pj.zip", .othertext = ""},

    {.relnum = 622, .cardname = "Custom Robo [JAP]",
     .reldate = "March 26, 2000", .shownum = true,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x83CB0B87, .check2 = 0x7E325457, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-crbo.zip", .othertext = ""},

    {.relnum = 623, .cardname = "Beetle Adventure Racing [JAP]",
     .reldate = "March 26, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m128,
     .check1 = 0x9C7318D2, .check2 = 0x24AE0DC1, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-barj.zip", .othertext = ""},

    {.relnum = 624, .cardname = "Extreme G 2 [JAP]",
     .reldate = "March 27, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m96,
     .check1 = 0x399B9B81, .check2 = 0xD533AD11, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-xg2j.zip", .othertext = ""},

    {.relnum = 625, .cardname = "Lode Runner 3D [JAP]",
     .reldate = "March 29, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m64,
     .check1 = 0x964ADD0B, .check2 = 0xB29213DB, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-lrdj.zip", .othertext = ""},

    {.relnum = 626, .cardname = "Hoshi no Kirby 64 [JAP]",
     .reldate = "March 28, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m256,
     .check1 = 0xC1D702BD, .check2 = 0x6D416547, .cic = BootChip::c6103,
     .gametype = "N/A", .cracked = Flag::yes, .trained = Flag::no,
     .zipname = "mnc-krby.zip", .othertext = ""},

    {.relnum = 627, .cardname = "Battlezone: Rise Of The Black Dogs [USA]",
     .reldate = "March 29, 2000", .shownum = true,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x55D4C4CE, .check2 = 0x7753C78A, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-bzne.zip", .othertext = ""},

    {.relnum = 628, .cardname = "All Star Baseball 2001 [USA]",
     .reldate = "March 29, 2000", .shownum = true,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x5446C6EF, .check2 = 0xE18E47BB, .cic = BootChip::c6102,
     .gametype = "Baseball", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Mnc-ab01.zip", .othertext = ""},

    {.relnum = 629, .cardname = "Bio Hazard 2 [JAP]",
     .reldate = "March 31, 2000", .shownum = true,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m512,
     .check1 = 0x7EAE2488, .check2 = 0x9D40A35A, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-bio2j.zip", .othertext = ""},

    {.relnum = 631, .cardname = "Shadowgate 64 [JAP]",
     .reldate = "March 28, 2000", .shownum = false,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m128,
     .check1 = 0xCCEDB696, .check2 = 0xD3883DB4, .cic = BootChip::c6102,
     .gametype = "", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Hs-swgtj.zip", .othertext = ""},

    {.relnum = 655, .cardname = "Excitebike 64 [USA]",
     .reldate = "May 2, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x07861842, .check2 = 0xA12EBC9F, .cic = BootChip::c6103,
     .gametype = "Racing", .cracked = Flag::yes, .trained = Flag::no,
     .zipname = "Mnc-ebke.zip", .othertext = ""},

    {.relnum = 656, .cardname = "NBA In The Zone 2000 [PAL]",
     .reldate = "May 5, 2000", .shownum = false,
     .groupname = "tRiSTAR aND rED sECTOR iNC.", .romsize = Megabits::m128,
     .check1 = 0xB3054F9F, .check2 = 0x96B69EB5, .cic = BootChip::c6102,
     .gametype = "Basketball", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "trsi-n2k.zip", .othertext = ""},

    {.relnum = 658, .cardname = "Perfect Dark [USA]",
     .reldate = "May 19, 2000", .shownum = false,
     .groupname = "MSFTUG", .romsize = Megabits::m256,
     .check1 = 0xDDF460CC, .check2 = 0x3CA634C0, .cic = BootChip::c6105,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Msftug69.zip", .othertext = ""},

    {.relnum = 659, .cardname = "International Track and Field 2000 [USA]",
     .reldate = "May 19, 2000", .shownum = false,
     .groupname = "THE CORPORATION", .romsize = Megabits::m96,
     .check1 = 0x20073BC7, .check2 = 0x5E3B0111, .cic = BootChip::c6102,
     .gametype = "Sports", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "tc-itf2k.zip", .othertext = ""},

    {.relnum = 660, .cardname = "Bomberman 64: The Second Attack! [USA]",
     .reldate = "May 25, 2000", .shownum = false,
     .groupname = "MENACE", .romsize = Megabits::m128,
     .check1 = 0x237E73B4, .check2 = 0xD63B6B37, .cic = BootChip::c6102,
     .gametype = "N/A", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "mnc-bmsa.zip", .othertext = ""},

    {.relnum = 661, .cardname = "Extreme G [JAP]",
     .reldate = "June 2, 2000", .shownum = true,
     .groupname = "HIGH SOCIETY", .romsize = Megabits::m64,
     .check1 = 0xEE802DC4, .check2 = 0x690BD57D, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "hs-extrg.zip", .othertext = ""},

    {.relnum = 662, .cardname = "International Track and Field [PAL]",
     .reldate = "June 7, 2000", .shownum = true,
     .groupname = "Network International Ltd.", .romsize = Megabits::m96,
     .check1 = 0x6712C779, .check2 = 0x3B72781D, .cic = BootChip::c6102,
     .gametype = "Sports", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Nil-tnfp.zip", .othertext = ""},

    {.relnum = 663, .cardname = "PGA European Tour Golf [USA]",
     .reldate = "June 8, 2000", .shownum = true,
     .groupname = "AGS", .romsize = Megabits::m128,
     .check1 = 0xB54CE881, .check2 = 0xBCCB6126, .cic = BootChip::c6102,
     .gametype = "Golf", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Ags-pgae.zip", .othertext = ""},

    {.relnum = 664, .cardname = "Indy Racing League 2000 [USA]",
     .reldate = "June 8, 2000", .shownum = true,
     .groupname = "AGS", .romsize = Megabits::m128,
     .check1 = 0xE436467A, .check2 = 0x82DE8F9B, .cic = BootChip::c6102,
     .gametype = "Racing", .cracked = Flag::no, .trained = Flag::no,
     .zipname = "Ags-indy.zip", .othertext = ""},
}};
// clang-format on

// Strictly ascending numbers also catch a missing entry, which would be left
// as a record of zeros at the end.
static_assert(std::ranges::adjacent_find(releases, [](const gameinfo& a, const gameinfo& b) {
                  // True for a pair that breaks the order, so adjacent_find returns end() only
                  // when no such pair exists. The test is >= rather than > because equal numbers
                  // must fail too: with 586 twice, a lookup would only ever reach the first. Were
                  // release_count 54 with these 53 blocks, the last relnum would be 0, and 664 >=
                  // 0 would stop the build. Gaps are allowed, as from 574 to 578. Dates play no
                  // part: 599 is dated February 28 and 600 February 26, so sorting the blocks by
                  // date would break the build.
                  return a.relnum >= b.relnum;
              }) == releases.end());

// Works in two steps: a binary search gives the place where relnum stands or would stand, and a
// comparison then tells which of the two it is. For 600 the search stops at the entry numbered 600
// and its address is returned. No range check is needed beforehand, as any 16-bit value, 0
// included, ends either at an entry or at end(), and both cases are handled. Callers must be ready
// for nullptr, because the numbers have gaps, for example from 632 to 654.
const gameinfo* find_release(std::uint16_t relnum)
{
    // Finds the first entry whose number is not below relnum: 600 gives its own entry, 575 gives
    // 578, 0 gives 572 and 665 gives end(). lower_bound passes the element first and the sought
    // value second, which is why the two parameters have different types and cannot be swapped.
    // The comparison must use the same field and direction as the static_assert above; on a table
    // ordered in another way the search could pass over an entry that is there. With 53 entries it
    // takes about six comparisons.
    const auto it = std::lower_bound(releases.begin(), releases.end(), relnum,
                                     [](const gameinfo& info, std::uint16_t n) { return info.relnum < n; });
    // The test for end() has to come first: || then skips the second half, so the iterator is not
    // dereferenced when it points past the last entry, as it does for numbers above 664. The
    // second half catches the gaps and the numbers below 572, where the search stops at a
    // neighbour. For 575 it stops at 578, and 578 != 575 gives nullptr; without this comparison
    // the caller would get the Robot Ponkottsu 64 entry for a number the table does not have.
    if (it == releases.end() || it->relnum != relnum)
        return nullptr;
    // Turns the iterator into a plain pointer, which also works where the library's array iterator
    // is a class and not a pointer itself. The result points into the table, not at a copy. The
    // table has static storage, so the pointer stays valid for as long as the program runs; the
    // caller may keep it, must not delete it, and cannot change the entry through it.
    return &*it;
}

} // namespace qvr
