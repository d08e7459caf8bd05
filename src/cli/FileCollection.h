#pragma once

#include <string>
#include <vector>

namespace pelmora {

// Expands the command line's paths in order: a folder gives its files with a registered
// image extension, sorted by name (with sub-folders when `recursive`); anything else is
// kept as given, so a missing file is reported when it fails to load.
std::vector<std::string> collectImageFiles(const std::vector<std::string>& paths, bool recursive);

} // namespace pelmora
