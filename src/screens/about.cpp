#include "screens/about.hpp"

namespace qvr {

void about(Session&) {}

} // namespace qvr
