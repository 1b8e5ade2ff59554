/*
 * Tunes glibc's malloc, where setting the mapping threshold also stops it adjusting itself;
 * elsewhere both calls do nothing.
 */
#include "engine/base/Heap.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void Heap::configureForPictures() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

bool Heap::returnFreePages() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

}  // namespace engine
