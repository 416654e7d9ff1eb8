// The allocator's settings for the driver's frame memory (allocator.h).
#include "ogl/allocator.h"

// Any C library header says which C library this is.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>

void oglKeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, int(kKeptFreeBytes));
}

#else

void oglKeepFreedMemory() {}

#endif
