#pragma once

#include "catalogue/ImgTypes.h"
#include "import/ImportFile.h"
#include "import/TransparentChoice.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {

// What the command line asks for.
struct CliOptions {
    std::string projectDir;
    TImportFileType fileType = TImportFileType::png;
    int level = 9; // 0..9 for PNG, 0..3 for XYZ
    TDitherKind ditherKind = dkFloydSteinberg;
    TransparentChoice transparent{TransparentChoice::fromSource};
    std::optional<TImgType> category;
    bool maker2003 = false;
    bool recursive = false;
    bool dryRun = false;
    int jobs = 0; // 0: one per core
    bool help = false;
    std::vector<std::string> paths;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message for anything it cannot accept.
CliOptions parseCommandLine(const std::vector<std::string>& args);

// The dither kind for a name ("floyd-steinberg") or an index ("1"), or nothing.
std::optional<TDitherKind> ditherKindFromName(const std::string& name);
// The category of a folder name ("CharSet", "backdrop"), or nothing.
std::optional<TImgType> categoryFromFolderName(const std::string& name);

std::string usageText();

} // namespace pelmora
