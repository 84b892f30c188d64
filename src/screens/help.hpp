#pragma once
// The two help pages: how to type a game name and its format at the name
// search.

#include "ui/session.hpp"

namespace qvr {

// Shows page 1, pauses, shows page 2 and pauses again. Reads nothing else
// and leaves the answers alone, so the name search can call it mid-dialogue.
void help(Session& session);

} // namespace qvr
