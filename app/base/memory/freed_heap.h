#pragma once

namespace tavix {

// Gives the memory the heap holds free back to the system. After a burst of
// work on worker threads (a guide of hundreds of MB parsed and written) the
// allocator keeps what was freed in its per-thread arenas, where it stays
// counted in the process's resident memory until those threads happen to
// need it again. Takes the allocator's locks arena by arena: call it off the
// UI thread.
void releaseFreedHeap();

// The same, on a thread of the global pool, for callers on the UI thread.
void releaseFreedHeapInBackground();

}  // namespace tavix
