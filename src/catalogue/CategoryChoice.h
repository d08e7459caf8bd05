#pragma once

#include "catalogue/ImgTypes.h"

#include <cstdint>
#include <string_view>

namespace pelmora {

// Why a file was refused, or that it was accepted into `type`.
struct CategoryChoice {
    enum Outcome { Accepted, TooLarge, InvalidSize };
    Outcome outcome = InvalidSize;
    TImgType type = itNone;
};

// Chooses the category of an image of this size and file name among `allowed`. While the
// 2003 types are switched off, a 2003-only choice (other than Frame, which only the user
// names) falls back to Uncategorized. A file that no category takes as it is goes where it
// can be arranged (Arrangement): a sheet of a newer layout to its resource's category, a
// picture too large for the one category `allowed` names to that one.
CategoryChoice chooseCategory(std::int32_t width, std::int32_t height, std::string_view fileName,
                              TImgTypes allowed, bool maker2003);

// The largest side of a file that sorting among `allowed` loads: a picture too large for
// every category may still be fitted to the one category `allowed` names.
int largestSideToSort(TImgTypes allowed);

// The rejection messages; "%s" is the file name without its folder.
inline constexpr const char* kNotSupportedMessage =
    "The file \"%s\" is not a supported image file.";
inline constexpr const char* kTooLargeMessage = "The image \"%s\" is too large; not added.";
inline constexpr const char* kInvalidSizeMessage =
    "The image \"%s\" has an invalid size for this category.";

} // namespace pelmora
