#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pelmora {

// The Wine prefix that Windows programs such as the game editor run in on Linux: it holds
// the current user's registry, the C: drive and the links of all drive letters.
class WinePrefix {
public:
    explicit WinePrefix(std::filesystem::path root) : root_(std::move(root)) {}

    // $WINEPREFIX when it names an absolute path, else ~/.wine; nothing without either.
    static std::optional<WinePrefix> fromEnvironment();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path userRegistryFile() const { return root_ / "user.reg"; }

    // The folder for installed programs, C:\Program Files.
    std::filesystem::path programFilesFolder() const;

    // Maps a Windows path "X:\..." through the prefix's drive links, taking folders that
    // differ only in case as Windows would. "." and ".." are resolved first and never climb
    // above the drive. Nothing for paths without a drive letter or drives without a link.
    std::optional<std::filesystem::path> toLinuxPath(std::string_view windowsPath) const;

private:
    std::filesystem::path root_;
};

} // namespace pelmora
