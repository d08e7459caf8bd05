#pragma once

#include "catalogue/ImgTypes.h"

#include <string>
#include <string_view>

namespace pelmora {

// The file name of a path without its folder and without its last extension:
// "hero.walk.png" gives "hero.walk", "README" stays, ".png" gives "".
std::string ExtractNameStem(std::string_view path);

// Project folder, category folder and name stem joined with single delimiters; the caller
// appends ".png" or ".xyz".
std::string outputBase(std::string_view projectFolder, TImgType category,
                       std::string_view sourcePath);

} // namespace pelmora
