#pragma once

#include "catalogue/ImgTypes.h"

#include <cstdint>

namespace pelmora {

// Why a file was refused, or that it was accepted into `type`.
struct CategoryChoice {
    enum Outcome { Accepted, TooLarge, InvalidSize };
    Outcome outcome = InvalidSize;
    TImgType type = itNone;
};

// Chooses the category of an image of this size among `allowed`. While the 2003 types are
// switched off, a 2003-only choice (other than Frame, which only the user names) falls
// back to Uncategorized.
CategoryChoice chooseCategory(std::int32_t width, std::int32_t height, TImgTypes allowed,
                              bool maker2003);

// The rejection messages; "%s" is the file name without its folder.
inline constexpr const char* kNotSupportedMessage =
    "The file \"%s\" is not a supported image file.";
inline constexpr const char* kTooLargeMessage = "The image \"%s\" is too large; not added.";
inline constexpr const char* kInvalidSizeMessage =
    "The image \"%s\" has an invalid size for this category.";

} // namespace pelmora
