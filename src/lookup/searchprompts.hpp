#pragma once
// The pieces both searches share: the box shown when nothing matches, the
// offer of the games list and the offer of another search.

#include <string_view>

#include "console/console.hpp"
#include "shell/session.hpp"

namespace qvr {

inline constexpr std::string_view wsyn = "Do You Wish To See The Games Available For Search [Y/N] ";
inline constexpr std::string_view syn = "Would you like to perform another Search: [Y/N] ";
// Two characters wider than bar: its closing asterisk stands out on purpose.
inline constexpr std::string_view noinfo = "* No Info Found!            *";

// On a cleared screen: the box on rows 1-3 and an empty row 4; the cursor
// is left at column 1 of row 5.
void noinfobox(Console& console);

// Asks whether to show the games list, stores the answer in seelist and
// shows the list on "Y" or "y".
void seelistprompt(Session& session);

// Asks whether to search again, stores the answer in asearch; true on "Y"
// or "y".
bool anothersearch(Session& session);

} // namespace qvr
