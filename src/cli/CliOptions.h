#pragma once

#include "catalogue/ImgTypes.h"
#include "colour/DitherKinds.h"
#include "import/ImportSettings.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {

// The settings of a run from the command line: those of the dialog, except that the
// transparent colour is the source's.
ImportSettings commandLineDefaults();

// What the command line asks for; the project folder is that of the settings.
struct CliOptions {
    ImportSettings settings = commandLineDefaults();
    std::optional<TImgType> category;
    bool maker2003 = false;
    bool recursive = false;
    bool dryRun = false;
    int jobs = 0;       // 0: one per core
    bool quiet = false; // only problems are printed
    bool json = false;  // the listing as one JSON object a line
    bool help = false;
    bool version = false;
    std::vector<std::string> paths;
    // Files that list more paths, "-" for standard input; each path ends with a NUL byte
    // instead of a line break where nullSeparated.
    std::vector<std::string> fileLists;
    bool nullSeparated = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError with a message for anything it cannot accept.
CliOptions parseCommandLine(const std::vector<std::string>& args);

// The category of a folder name ("CharSet", "backdrop"), or nothing.
std::optional<TImgType> categoryFromFolderName(const std::string& name);

std::string usageText();

} // namespace pelmora
