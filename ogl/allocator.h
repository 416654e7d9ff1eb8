// The C library's allocator tuned for the GL driver's frame-to-frame memory:
// Mesa's llvmpipe allocates and frees its scenes' bins every frame, and
// glibc's malloc by default hands freed memory at the top of the heap back
// to the kernel, so the next frame faults every page of it in again. The
// program, the tools and the test windows call this once before their first
// GL context, so that all of them draw their frames alike.
#pragma once

#include <cstddef>

// Free memory at the top of a heap that malloc keeps instead of trimming:
// well above what one frame of the heaviest view (teapots in "Shadow Maps")
// frees at its end, so that no frame's bins are faulted in again. Memory
// kept is reused by the next frame, so the resident size stays that of the
// busiest frame. (A set trim threshold also fixes glibc's mmap threshold at
// its 128 KiB start; raising that too saved no frame time here.)
constexpr size_t kKeptFreeBytes = size_t(64) << 20;

// Keeps up to kKeptFreeBytes of freed memory for reuse instead of returning
// it to the kernel, where the C library is glibc (elsewhere nothing changes).
void oglKeepFreedMemory();
