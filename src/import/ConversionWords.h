#pragma once

#include "import/Conversion.h"

#include <string>

namespace pelmora {

// The words the dry run's listing, and the preview beside it, give to a conversion.

// Which pixels palette entry 0 holds: "#RRGGBB" (its colour), "none" where no pixel can be
// at it, "see-through+#RRGGBB" where the source's see-through pixels join that colour's.
std::string transparentText(const ConversionDecision& decision);

// "exact" or "reduced".
const char* colorsText(const ConversionDecision& decision);

} // namespace pelmora
