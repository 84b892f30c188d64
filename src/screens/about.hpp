#pragma once

#include "shell/session.hpp"

namespace qvr {

void about(Session& session);

} // namespace qvr
