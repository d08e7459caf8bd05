/*
 * Turns Windows paths into Linux paths inside a Wine prefix. The prefix root comes from the
 * environment; toLinuxPath then picks the folder that stands for the drive letter, splits the rest
 * into components and hands both to a lookup that ignores case. Nothing is cached, so a changed
 * drive link takes effect at the next call.
 */
#include "platform/WinePrefix.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <string>
#include <vector>

namespace pelmora {

namespace fs = std::filesystem;

namespace {

bool isDriveLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The path's components below the drive, with "." dropped and ".." applied.
std::vector<std::string> driveComponents(std::string_view path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto end = std::min(path.find_first_of("\\/", start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // With nothing left to drop, ".." is ignored, as at the root of a Windows drive:
            // "\a\..\..\b" gives just "b".
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            components.emplace_back(part);
        }
        start = end + 1;
    }
    return components;
}

} // namespace

std::optional<WinePrefix> WinePrefix::fromEnvironment() {
    if (auto prefix = absoluteEnvironmentPath("WINEPREFIX")) {
        return WinePrefix(*prefix);
    }
    if (auto home = absoluteEnvironmentPath("HOME")) {
        return WinePrefix(*home / ".wine");
    }
    return std::nullopt;
}

fs::path WinePrefix::programFilesFolder() const {
    return toLinuxPath("C:\\Program Files").value_or(root_ / "drive_c" / "Program Files");
}

std::optional<fs::path> WinePrefix::toLinuxPath(std::string_view windowsPath) const {
    // "C:" and "C:\x" pass, but "C:x" is refused: Windows takes it relative to the drive's current
    // folder, which is not known here.
    const bool hasDrive =
        windowsPath.size() >= 2 && isDriveLetter(windowsPath[0]) && windowsPath[1] == ':' &&
        (windowsPath.size() == 2 || windowsPath[2] == '\\' || windowsPath[2] == '/');
    if (!hasDrive) {
        return std::nullopt;
    }
    const char drive = asciiLower(windowsPath.substr(0, 1))[0];
    fs::path base = root_ / "dosdevices" / (std::string(1, drive) + ":");
    std::error_code ec;
    // A missing or dangling link fails this test without throwing. C: can still fall back to
    // drive_c; another letter has no second place to look.
    if (!fs::is_directory(base, ec)) {
        if (drive != 'c') {
            return std::nullopt;
        }
        base = root_ / "drive_c";
    }
    return resolveIgnoringCase(base, driveComponents(windowsPath.substr(2)));
}

} // namespace pelmora
