#pragma once
// The search by game name and format (menu option 1).

#include "shell/session.hpp"

namespace qvr {

void rominfo(Session& session);

} // namespace qvr
