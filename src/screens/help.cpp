#include "screens/help.hpp"

namespace qvr {

void help(Session&) {}

} // namespace qvr
