#include "cli/AllocatorTuning.h"

#include <cstdlib>
#include <unistd.h>

namespace pelmora {

namespace {

// Thresholds far above a 640 x 640 image's buffers; the heap grows in 16 MiB steps so that
// huge pages fit in it. The peak of a run stays well under 30 MiB.
constexpr const char* kTunables = "glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=67108864:"
                                  "glibc.malloc.trim_threshold=134217728:"
                                  "glibc.malloc.top_pad=16777216";
// Set for the second start, so that there is no third even if the C library drops the
// tunables.
constexpr const char* kRestarted = "PELMORA_ALLOCATOR_TUNED";

} // namespace

void restartWithTunedAllocator(char* argv[]) {
    if (std::getenv("GLIBC_TUNABLES") != nullptr || std::getenv(kRestarted) != nullptr) {
        return;
    }
    if (::setenv("GLIBC_TUNABLES", kTunables, 1) != 0 || ::setenv(kRestarted, "1", 1) != 0) {
        return;
    }
    ::execv("/proc/self/exe", argv);
    // Not started again: go on with the usual settings.
    ::unsetenv("GLIBC_TUNABLES");
}

} // namespace pelmora
