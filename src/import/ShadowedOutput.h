#pragma once

#include <optional>
#include <string>

namespace pelmora {

class FolderIndex;

// The game looks a resource up by its name as .bmp, then .png, then .xyz. Returns a file
// beside `outputFile` that it finds first, whatever its letter case; nothing otherwise. The
// names are looked up in a run's index of the folder.
std::optional<std::string> shadowingFile(const std::string& outputFile, FolderIndex& index);

} // namespace pelmora
