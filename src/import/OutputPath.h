#pragma once

#include "catalogue/ImgTypes.h"
#include "import/ImportSettings.h"

#include <string>
#include <string_view>

namespace pelmora {

class FolderIndex;

// The file name of a path without its folder and without its last extension:
// "hero.walk.png" gives "hero.walk", "README" stays, ".png" gives "".
std::string ExtractNameStem(std::string_view path);

// The output file of a source in a category: an existing category folder or file whose
// name differs only in letter case is used instead of making a second one. Throws
// EWriteError for a path too long to be written.
std::string outputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings);
// The same, looking the names up in a run's index of the folders.
std::string outputFileFor(const std::string& sourcePath, TImgType category,
                          const ImportSettings& settings, FolderIndex& index);

} // namespace pelmora
