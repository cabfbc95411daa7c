#include "base/memory/freed_heap.h"

#include <QtConcurrent/QtConcurrentRun>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tavix {

void releaseFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void releaseFreedHeapInBackground() {
    static_cast<void>(QtConcurrent::run(&releaseFreedHeap));
}

}  // namespace tavix
