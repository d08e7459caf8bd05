#pragma once

#include "catalogue/FileClassification.h"
#include "catalogue/ImgTypes.h"
#include "import/Conversion.h"

#include <optional>
#include <string>

namespace pelmora {

// One file of a run: its category (2 .. 17), or itNone to sort it by its pixel size, and
// its source path.
struct ImportJob {
    TImgType category = itNone;
    std::string sourcePath;
};

// Shown for a file that no writer took; %s is the file's name.
inline constexpr const char* kExportErrorMessage = "Error exporting the image \"%s\".";

// Shown for a file whose name is nothing but an extension; %s is the file's name.
inline constexpr const char* kNamelessFileMessage =
    "The file \"%s\" has no name before its extension; not imported.";

// Shown for a file not imported because its output would replace a file of the project.
inline constexpr const char* kKeptMessage =
    "the project has a file of this name already, which is kept; not imported";

// What became of one file of a run.
struct ImportOutcome {
    // Kept: not imported, as its output would replace a file of the project (TExistingFiles).
    enum Kind { Imported, Planned, Kept, NotExported, Uncategorized, Rejected, Failed };
    Kind kind = Failed;
    int width = 0; // known once the file is loaded by a sorting run
    int height = 0;
    TImgType category = itNone;
    std::string output;  // the file written, or planned
    std::string message; // why it was rejected or failed
    // Why a sorting run refused the file, with the loader's own words where it gave any, for
    // a front end that words it itself.
    FileClassification::Refusal refusal = FileClassification::accepted;
    std::string loaderMessage;
    // What arranging made of a file its category does not take as it is
    // ("384x256 32x32 character sheet -> CharSet 288x256"), and what it was made from
    // ("384x256 32x32 character sheet"); empty for the others.
    std::string arranged;
    std::string arrangedFrom;
    // What the conversion made of the file, once converted (a dry run converts too).
    std::optional<ConversionDecision> decision;
    std::string shadowedBy; // an older file the game shows instead of the output
    std::string replaces;   // an earlier source of the run with the same output
    // The output replaced a file the project held before the run (planned: would replace).
    bool replacesProjectFile = false;
    std::string trashedAs; // where that file's copy is in the user's trash
};

// How files without a category are sorted by their pixel size.
struct SizeSorting {
    TImgTypes allowed = kAllImgTypes;
    bool maker2003 = false;
};

// `format` with its "%s" the file name of `path`.
std::string fileMessage(const char* format, const std::string& path);

} // namespace pelmora
