#pragma once

#include "catalogue/CategoryChoice.h"
#include "catalogue/ImgTypes.h"
#include "imagefile/Picture.h"

#include <string>

namespace pelmora {

// What a file is to the catalogue and the batch importer: the category its size allows,
// or why it is refused.
struct FileClassification {
    enum Refusal {
        accepted,
        tooLarge,     // larger than any category, also refused from its header alone
        invalidSize,  // no allowed category takes this size
        unreadable,   // the file cannot be opened or read
        notSupported, // not a picture this program decodes
        outOfMemory,  // too large for the memory at hand
    };
    Refusal refusal = notSupported;
    TImgType type = itNone;
    int width = 0; // known for accepted, tooLarge and invalidSize
    int height = 0;
    std::string detail; // the loader's own message for unreadable and notSupported

    // The refusal message ("%s" the file name): kTooLargeMessage, kInvalidSizeMessage or
    // kNotSupportedMessage; nullptr when accepted.
    const char* message() const;
};

// Loads `path` into `picture` to be sorted among `allowed`, refusing one larger than
// largestSideToSort from its header: accepted with its size, or why not.
FileClassification loadForSorting(const std::string& path, TPicture& picture, TImgTypes allowed);

// Chooses the category of an accepted file of its size and name among `allowed`, or refuses
// it (chooseCategory).
void sortBySize(FileClassification& file, const std::string& path, TImgTypes allowed,
                bool maker2003);

// Both: loads `path` into `picture` and chooses its category.
FileClassification classifyFile(const std::string& path, TPicture& picture, TImgTypes allowed,
                                bool maker2003);

} // namespace pelmora
