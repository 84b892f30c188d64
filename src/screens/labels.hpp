/*
 * Holds the card's wording as constants, used by the card screen to build its rows. Some are
 * prefixes to which a value is appended, others are complete rows chosen by an enumerated field.
 */
#pragma once
// The fixed texts of the info card. Every label is 11 characters, so that
// every value starts in column 12; the whole lines carry their label.

#include <string_view>

namespace qvr::labels {

// Each prefix is a name padded to 9 characters, then a colon and a blank. The blank belongs to the
// label, because the value is written straight after it.
inline constexpr std::string_view name = "Name     : ";
inline constexpr std::string_view release = "Released : ";
inline constexpr std::string_view releasenum = "Release #: ";
inline constexpr std::string_view group = "Group    : ";
inline constexpr std::string_view check = "Checksum : ";
inline constexpr std::string_view gt = "Game Type: ";
inline constexpr std::string_view zipn = "Zipname  : ";
inline constexpr std::string_view other = "Other    : ";

// Megabytes are megabits divided by 8, so 224 Mbit is 28 MB. Both figures are typed out, so a new
// size needs its own line here and a case in size_line.
inline constexpr std::string_view size64 = "Size     : 64 Mbit [8 MB]";
inline constexpr std::string_view size96 = "Size     : 96 Mbit [12 MB]";
inline constexpr std::string_view size128 = "Size     : 128 Mbit [16 MB]";
inline constexpr std::string_view size224 = "Size     : 224 Mbit [28 MB]";
inline constexpr std::string_view size256 = "Size     : 256 Mbit [32 MB]";
inline constexpr std::string_view size512 = "Size     : 512 Mbit [64 MB]";

inline constexpr std::string_view cic6101 = "CIC Chip : 6101";
inline constexpr std::string_view cic6102 = "CIC Chip : 6102";
inline constexpr std::string_view cic6103 = "CIC Chip : 6103";
inline constexpr std::string_view cic6104 = "CIC Chip : 6104";
inline constexpr std::string_view cic6105 = "CIC Chip : 6105";

// Suffix n is NO, y is YES, and the bare name is N/A; the trainer lines follow the same pattern.
inline constexpr std::string_view crackn = "Crack    : NO";
inline constexpr std::string_view cracky = "Crack    : YES";
inline constexpr std::string_view crack = "Crack    : N/A";

inline constexpr std::string_view trainern = "Trainer  : NO";
inline constexpr std::string_view trainery = "Trainer  : YES";
inline constexpr std::string_view trainer = "Trainer  : N/A";

} // namespace qvr::labels
