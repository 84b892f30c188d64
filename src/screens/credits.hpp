#pragma once

#include "shell/session.hpp"

namespace qvr {

void credits(Session& session);

} // namespace qvr
