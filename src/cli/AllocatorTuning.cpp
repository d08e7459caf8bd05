#include "cli/AllocatorTuning.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace pelmora {

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr std::size_t kHugePage = 2 * kMiB;
// What a run on two cores holds at its peak, with room to spare; untouched, it costs no
// memory.
constexpr std::size_t kHeapStart = 24 * kMiB;
constexpr std::size_t kShortRun = 4;

bool underAddressLimit() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

void keepFreedMemoryForAShortRun() {
    mallopt(M_MMAP_THRESHOLD, int(64 * kMiB));
    mallopt(M_TRIM_THRESHOLD, int(128 * kMiB));
    mallopt(M_TOP_PAD, int(16 * kMiB));
    // Grow the heap once and mark it for huge pages; freed, the block stays in the heap for
    // the buffers to come.
    void* block = std::malloc(kHeapStart);
    if (block == nullptr) {
        return;
    }
    const auto start = (std::uintptr_t(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (std::uintptr_t(block) + kHeapStart) & ~(kHugePage - 1);
    if (end > start) {
        (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    std::free(block);
}

} // namespace

void tuneAllocator(std::size_t files) {
    mallopt(M_ARENA_MAX, 1);
    if (files <= kShortRun && !underAddressLimit()) {
        keepFreedMemoryForAShortRun();
    }
}

} // namespace pelmora
