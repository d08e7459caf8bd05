#pragma once

#include "platform/Bitmap.h"

#include <string>
#include <vector>

namespace pelmora::bench {

// The 24-bit photographs of the sample folder, loaded once; empty when absent.
const std::vector<Bitmap>& photos();

// A 640 x 640 image of smooth colour ramps with grain, the size of the largest resources.
const Bitmap& square640();

} // namespace pelmora::bench
