#pragma once

#include "platform/WinePrefix.h"

#include <optional>
#include <string>

namespace pelmora {

// The projects folder of the RPG Maker 2000 installation in a Wine prefix, without a
// trailing '/': the ProjectBasePath of rpg2000.ini in the editor's folder, else that folder
// itself. The editor's folder is the registry's ApplicationPath, else
// Program Files\ASCII\RPG Maker. Paths that map to no folder of the prefix count as missing.
// Empty without a prefix. Throws ERegistryException when ApplicationPath is not text.
std::string defaultProjectsDir(const std::optional<WinePrefix>& prefix);

// The same as if the registry held no ApplicationPath: what to list when its value cannot
// be read. Never throws for the registry.
std::string fallbackProjectsDir(const std::optional<WinePrefix>& prefix);

} // namespace pelmora
