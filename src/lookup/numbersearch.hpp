#pragma once
// The search by release number (menu option 2).

#include "shell/session.hpp"

namespace qvr {

void numbersearch(Session& session);

} // namespace qvr
