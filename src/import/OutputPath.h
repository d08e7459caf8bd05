#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The file name of a path without its folder and without its last extension:
// "hero.walk.png" gives "hero.walk", "README" stays, ".png" gives "".
std::string ExtractNameStem(std::string_view path);

} // namespace pelmora
