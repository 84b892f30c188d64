#pragma once

#include "shell/session.hpp"

namespace qvr {

void help(Session& session);

} // namespace qvr
