#include "app/allocator_steps.hpp"

#include <cstdlib> // on glibc, defines __GLIBC__
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qvr {

void grow_heaps_in_large_steps()
{
#if defined(__GLIBC__)
    // Each arena's heap grows by this much past a request, instead of 128 KiB.
    constexpr int step_bytes = 8 << 20;
    (void)mallopt(M_TOP_PAD, step_bytes);
#endif
}

} // namespace qvr
