#pragma once

#include "catalogue/ImgTypes.h"
#include "import/ConversionWords.h"
#include "import/ImportRun.h"

#include <optional>
#include <string>

namespace pelmora {

// The words the listing, plain or JSON, gives to what a run made of a file.

// A category's folder name, or "Uncategorized".
std::string categoryName(TImgType type);

// transparentText and colorsText: ConversionWords, which the preview shares.

// "imported", "planned", "kept", "uncategorized", "rejected" or "failed".
const char* outcomeName(ImportOutcome::Kind kind);

// What the listing says of a file that did not go in, in the importer's own words: why its
// size kept it out, why it was rejected or why it failed; empty for a file that went in.
// `category` is the one --category names, if any.
std::string outcomeMessage(const ImportOutcome& outcome, std::optional<TImgType> category,
                           bool maker2003);

} // namespace pelmora
