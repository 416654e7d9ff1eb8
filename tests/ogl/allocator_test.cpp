// The allocator keeps what a frame frees: after oglKeepFreedMemory, memory
// freed at the top of the heap stays there for the next allocations instead
// of going back to the kernel (glibc's own allocator only; a sanitizer's
// allocator has no such heap).
#include "ogl/allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>

namespace {

// Small blocks, as the driver's bins are, well below the mmap threshold.
constexpr size_t kBlockBytes = 2048;

// The free memory at the top of the heap after blocks of bytes in all are
// allocated and freed again, first first (the first few freed stay in the
// thread's cache, low in the heap; the rest join the top).
size_t topAfterFreeing(size_t bytes) {
    // Reserved first, so that the list itself lies below the blocks.
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlockBytes);
    for (size_t n = 0; n < bytes / kBlockBytes; n++)
        blocks.push_back(std::malloc(kBlockBytes));
    for (void* b : blocks)
        std::free(b);
    return mallinfo2().keepcost;
}

} // namespace

TEST(Allocator, FreedMemoryAtTheTopOfTheHeapIsKeptUpToTheThreshold) {
    // Without the setting, glibc trims the top down once it exceeds 128 KiB.
    const size_t freed = kKeptFreeBytes / 4;
    EXPECT_LT(topAfterFreeing(freed), freed / 2) << "glibc trims by default";
    oglKeepFreedMemory();
    EXPECT_GE(topAfterFreeing(freed), freed) << "the freed blocks stay at the top";
}

#endif
