#pragma once
// The search by game name and format (menu option 1).

#include "ui/session.hpp"

namespace qvr {

// Runs searches until the user declines another one.
void rominfo(Session& session);

// Asks for the format and runs that format's lookup, or the help pages for
// "help"; any other answer runs nothing.
void formatcheck(Session& session);

// One lookup of game in one format's name table: box, card if found, pause.
void palformat(Session& session);
void usaformat(Session& session);
void japformat(Session& session);

} // namespace qvr
