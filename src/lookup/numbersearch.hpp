#pragma once
// The search by release number (menu option 2): the number a release has
// in the Dextrose release list, typed exactly as that list writes it.

#include "ui/session.hpp"

namespace qvr {

// Runs searches until the user declines another one.
void numbersearch(Session& session);

// One lookup of numsearch: box, card if found, pause.
void numberlist(Session& session);

} // namespace qvr
