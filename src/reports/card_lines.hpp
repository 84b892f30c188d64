#pragma once
// A release's info card as lines of text: the dialogue's own card, drawn
// by the same code onto a console that keeps the lines.

#include <string>
#include <string_view>
#include <vector>

#include "records/gameinfo.hpp"

namespace qvr {

std::vector<std::string> card_lines(const gameinfo& release);

// What a lookup that found nothing shows.
inline constexpr std::string_view no_info_text = "No Info Found!";

} // namespace qvr
