#pragma once
// The [Y/N] questions both searches ask, and how their answers are read.

#include <string_view>

#include "console/console.hpp"
#include "ui/session.hpp"

namespace qvr {

inline constexpr std::string_view wsyn = "Do You Wish To See The Games Available For Search [Y/N] ";
inline constexpr std::string_view syn = "Would you like to perform another Search: [Y/N] ";

// "Y" and "y" say yes; anything else, the empty line included, says no.
bool is_yes(char32_t answer);

// The first character of the typed line; the rest of it is dropped.
char32_t read_answer(Console& console);

// Asks whether to search again, stores the answer in asearch; true on "Y"
// or "y".
bool another_search(Session& session);

} // namespace qvr
