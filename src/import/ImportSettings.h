#pragma once

#include "colour/Ditherers.h"
#include "import/ExistingFiles.h"
#include "import/FitModes.h"
#include "import/OutputFormats.h"
#include "import/ReductionChoices.h"
#include "import/TransparentChoice.h"

#include <array>
#include <string>

namespace pelmora {

// The choices of an import, shared by the dialog, the command line and the run. A new
// choice is one field here, its check in validate() and its use in decideConversion.
struct ImportSettings {
    TDitherKind ditherKind = dkFloydSteinberg;
    TransparentChoice transparent;
    TReduceMode reduce = TReduceMode::exactWhenFits;
    TPaletteQuality quality = TPaletteQuality::classic;
    TImportFileType fileType = TImportFileType::png;
    // The compression of each file type, in TImportFileType order.
    std::array<int, kOutputFormatCount> levels = defaultLevels();
    std::string projectFolder;
    TExistingFiles existingFiles = TExistingFiles::replace;
    // How a picture too large for its category fits it where the category's size does not
    // keep its aspect.
    TFitMode fit = TFitMode::contain;

    // The compression of `type`; 0 for a type without a row in kOutputFormats.
    int levelOf(TImportFileType type) const;
    void setLevel(TImportFileType type, int level);
    // The compression of the chosen file type.
    int level() const { return levelOf(fileType); }

    // Throws Exception ("Invalid import option: ...") for the first choice out of its range.
    // A file type without a row passes: the run reports each of its files as not exported.
    void validate() const;

    static std::array<int, kOutputFormatCount> defaultLevels();
};

} // namespace pelmora
