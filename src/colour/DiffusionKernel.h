#pragma once

#include <array>

namespace pelmora {

// One weight of a diffusion kernel: dx columns ahead along the scan direction (negative:
// behind), dy rows below the current pixel.
struct KernelTap {
    int dx;
    int dy;
    int weight;
};

struct DiffusionKernel {
    int rows;    // error rows kept per channel: the current one and those below
    int margin;  // the kernel's sideways reach; error rows have this many spare cells each side
    int divisor; // sum of the weights
    int tapCount;
    std::array<KernelTap, 12> taps;
};

} // namespace pelmora
