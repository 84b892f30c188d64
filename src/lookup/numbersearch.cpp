#include "lookup/numbersearch.hpp"

namespace qvr {

void numbersearch(Session&) {}

} // namespace qvr
