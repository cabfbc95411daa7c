#include "base/memory/freed_heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavix {

void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace tavix
