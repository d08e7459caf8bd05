#pragma once

#include "catalogue/ImgTypes.h"
#include "import/Conversion.h"
#include "import/ImportRun.h"

#include <string>

namespace pelmora {

// The words the listing, plain or JSON, gives to what a run made of a file.

// A category's folder name, or "Uncategorized".
std::string categoryName(TImgType type);

// Which pixels palette entry 0 holds: "#RRGGBB" (its colour), "none" where no pixel can be
// at it, "see-through+#RRGGBB" where the source's see-through pixels join that colour's.
std::string transparentText(const ConversionDecision& decision);

// "exact" or "reduced".
const char* colorsText(const ConversionDecision& decision);

// "imported", "planned", "uncategorized", "rejected" or "failed".
const char* outcomeName(ImportOutcome::Kind kind);

} // namespace pelmora
