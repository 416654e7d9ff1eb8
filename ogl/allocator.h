// The C library's allocator tuned for the GL driver's frame-to-frame memory:
// Mesa's llvmpipe allocates and frees its scenes' bins every frame, and
// glibc's malloc by default hands freed memory at the top of the heap back
// to the kernel, so the next frame faults every page of it in again. The
// program, the tools and the test windows call this once before their first
// GL context, so that all of them draw their frames alike.
#pragma once

// Keeps freed memory for reuse instead of returning it to the kernel, where
// the C library is glibc (elsewhere nothing changes).
void oglKeepFreedMemory();
