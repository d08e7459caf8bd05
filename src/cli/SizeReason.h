#pragma once

#include "catalogue/ImgTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// The batch importer's words for a file that its pixel size kept out, naming the size and
// what the user can pass to --category.

// Why an image of this size was not sorted into a category: several kinds share the size,
// only RPG Maker 2003 has a kind of that size, or none has exactly this size.
std::string uncategorizedReason(std::int32_t width, std::int32_t height, bool maker2003);

// Why an image larger than any category takes was refused, or larger than a picture fitted
// to `category`, the one that --category names; 0 x 0 where only its file's size was known.
std::string tooLargeReason(std::int32_t width, std::int32_t height,
                           std::optional<TImgType> category);

// Why an image was refused by `category`, the one that --category names.
std::string invalidSizeReason(std::int32_t width, std::int32_t height, TImgType category,
                              bool maker2003);

} // namespace pelmora
