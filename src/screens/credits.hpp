#pragma once
// The credits screen: who wrote the tool, where to report problems, and the
// greetings.

#include "ui/session.hpp"

namespace qvr {

// Shows the screen and waits for Enter; reads nothing else.
void credits(Session& session);

} // namespace qvr
