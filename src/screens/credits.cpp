#include "screens/credits.hpp"

namespace qvr {

void credits(Session&) {}

} // namespace qvr
