#include "lookup/namesearch.hpp"

namespace qvr {

void rominfo(Session&) {}

} // namespace qvr
