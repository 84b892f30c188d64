#pragma once
// The command line's reports are many small objects made by several
// workers at once: the allocator is told to grow its heaps in large steps,
// so that each growth is one system call rather than one every few
// reports. Memory is only reserved by it, never touched.

namespace qvr {

void grow_heaps_in_large_steps();

} // namespace qvr
