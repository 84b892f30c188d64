#pragma once
// The about screen: what the tool is for.

#include "ui/session.hpp"

namespace qvr {

// Shows the screen and waits for Enter; reads nothing else.
void about(Session& session);

} // namespace qvr
