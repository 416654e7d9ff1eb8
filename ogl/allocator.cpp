// The allocator's settings for the driver's frame memory (allocator.h).
#include "ogl/allocator.h"

#ifdef __GLIBC__
#include <malloc.h>

namespace {

// Free memory at the top of a heap that malloc keeps instead of trimming:
// well above what one frame of the heaviest view (teapots in "Shadow Maps")
// frees at its end, so that no frame's bins are faulted in again. Memory
// kept here is reused by the next frame, so the resident size stays that of
// the busiest frame. (A set trim threshold also fixes glibc's mmap threshold
// at its 128 KiB start; raising that too saved no frame time here.)
const int kTrimThresholdBytes = 64 << 20;

} // namespace

void oglKeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}

#else

void oglKeepFreedMemory() {}

#endif
