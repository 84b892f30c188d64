#pragma once
// The answers the user typed, shared by every screen, and the console they
// are read from. One Session is one run of the program.

#include <cstdint>
#include <string>

#include "console/console.hpp"

namespace qvr {

struct Answers {
    std::int16_t first = 0;   // the menu option
    std::string numsearch;    // the typed release number, as typed
    std::string game;         // the typed game name, as typed
    std::string format;       // the typed format, as typed
    char32_t seelist = U'\r'; // answer to "see the games available"
    char32_t asearch = U'\r'; // answer to "another search"
};

struct Session {
    explicit Session(Console& c) : console(c) {}
    Console& console;
    Answers answers;
};

} // namespace qvr
