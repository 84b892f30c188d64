#include "app/allocator_steps.hpp"

namespace qvr {

// The Windows heap grows as it sees fit; there is nothing to tell it.
void grow_heaps_in_large_steps() {}

} // namespace qvr
