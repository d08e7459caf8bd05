/*
 * Finds the projects folder in two steps. The first yields the editor's folder, from the registry
 * or from the standard location; the second follows the setting in the ini file there, or stays
 * with that folder. Both public functions share the second step, but only defaultProjectsDir
 * consults the registry and can throw over its value.
 */
#include "project/DefaultProjectsDir.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/WineRegistry.h"
#include "project/LegacyText.h"

namespace pelmora {

namespace fs = std::filesystem;

namespace {

fs::path installationFolder(const WinePrefix& prefix) {
    return resolveIgnoringCase(prefix.programFilesFolder(), {"ASCII", "RPG Maker"});
}

fs::path applicationPath(const WinePrefix& prefix) {
    const auto registered = WineRegistry::load(prefix.userRegistryFile())
                                .readString(R"(Software\ASCII\RPG2000)", "ApplicationPath");
    // A path that cannot be mapped counts like a missing one: "%ProgramFiles%\X" has no drive
    // letter, so the standard folder is used.
    if (const auto mapped = registered ? prefix.toLinuxPath(*registered) : std::nullopt) {
        return *mapped;
    }
    return installationFolder(prefix);
}

fs::path projectBasePath(const WinePrefix& prefix, const fs::path& application) {
    const auto iniFile = findIgnoringCase(application, "rpg2000.ini", EntryKind::file);
    const auto value =
        iniFile ? IniFile::load(*iniFile).find("RPG2000", "ProjectBasePath") : std::nullopt;
    // The ini value is in an unrecorded 8-bit encoding, so it becomes UTF-8 before its folder
    // names are looked up.
    const auto mapped = value ? prefix.toLinuxPath(legacyTextToUtf8(*value)) : std::nullopt;
    return mapped.value_or(application);
}

} // namespace

std::string defaultProjectsDir(const std::optional<WinePrefix>& prefix) {
    if (!prefix) {
        return {};
    }
    return withoutTrailingDelimiter(projectBasePath(*prefix, applicationPath(*prefix)).string());
}

std::string fallbackProjectsDir(const std::optional<WinePrefix>& prefix) {
    if (!prefix) {
        return {};
    }
    return withoutTrailingDelimiter(projectBasePath(*prefix, installationFolder(*prefix)).string());
}

} // namespace pelmora
