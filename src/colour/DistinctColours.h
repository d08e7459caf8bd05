#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pelmora {

// The distinct colours of the opaque pixels of a 24-bit bitmap in the order first met
// (rows top to bottom), or none as soon as there are more than `limit`.
std::optional<std::vector<Color>> distinctColours(const Bitmap& source24,
                                                  std::span<const std::uint8_t> seeThrough,
                                                  std::size_t limit);

} // namespace pelmora
