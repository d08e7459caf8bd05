#pragma once

#include "catalogue/ImgTypes.h"
#include "import/ConversionWords.h"
#include "import/ImportRun.h"

#include <string>

namespace pelmora {

// The words the listing, plain or JSON, gives to what a run made of a file.

// A category's folder name, or "Uncategorized".
std::string categoryName(TImgType type);

// transparentText and colorsText: ConversionWords, which the preview shares.

// "imported", "planned", "kept", "uncategorized", "rejected" or "failed".
const char* outcomeName(ImportOutcome::Kind kind);

} // namespace pelmora
