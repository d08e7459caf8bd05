#pragma once

#include "catalogue/ImgTypes.h"
#include "imagefile/StraightImage.h"
#include "import/Conversion.h"
#include "import/ImportSettings.h"
#include "platform/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// What an import would write for one file, and what the game shows of it: made by the
// import's own conversion and encoder, then read back from the encoded bytes.
struct ImportPreview {
    std::string sourcePath;
    TImgType category = itNone;
    StraightImage source; // the source in its own colours, with its see-through pixels
    TransparentChoice::Kind transparent = TransparentChoice::firstEntry;
    ConversionDecision decision;
    std::vector<std::uint8_t> bytes; // the output file exactly as the import writes it
    Bitmap result;                   // those bytes read back: indices and palette
    std::size_t shownColors = 0;     // palette entries that shown pixels use
    std::optional<double> psnr;      // against the source's shown pixels, where reduced
    std::string arrangedFrom;        // what the source was, where it was arranged

    // Whether the game leaves index 0 out in this category.
    bool indexZeroSeeThrough() const { return drawsIndexZeroSeeThrough(category); }
};

// Loads, converts and encodes `sourcePath` as an import with `settings` does (the chooser's
// start kept, as when nobody is asked). Throws what validating the settings, loading or
// encoding throws.
ImportPreview previewImport(const std::string& sourcePath, TImgType category,
                            const ImportSettings& settings);

// One line of facts: size and category (and what it was made from, where it was arranged),
// entry 0 and how its colour was found, "exact" or "reduced" with the colours shown, and the
// PSNR where reduced.
std::string previewFacts(const ImportPreview& preview);

} // namespace pelmora
