#pragma once

#include "import/ImportSettings.h"
#include "platform/Bitmap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pelmora {

// The bytes of the output file in the chosen file type at its level; nothing when no
// writer handles the file type.
std::optional<std::vector<std::uint8_t>> encodeWorkingBitmap(const Bitmap& working,
                                                             const ImportSettings& settings);

} // namespace pelmora
