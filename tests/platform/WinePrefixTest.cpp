/*
 * Checks how the Wine prefix is found from the environment and how Windows paths are mapped into
 * it. Drives are followed through the links in dosdevices, and without these links drive C falls
 * back to drive_c. The tests build small prefixes in temporary folders, and ScopedEnv sets the
 * variables for the length of a scope.
 */
#include "platform/WinePrefix.h"

#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace pelmora;
using pelmora::test::ScopedEnv;
using pelmora::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Compares by what the paths lead to, because results that pass through a drive link are spelled
// differently. A missing folder sets the error code and counts as different instead of throwing.
bool sameFolder(const std::optional<fs::path>& a, const fs::path& b) {
    std::error_code ec;
    return a && fs::equivalent(*a, b, ec);
}

} // namespace

TEST(WinePrefix, ComesFromWineprefixElseHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv prefix("WINEPREFIX", "/games/wine");
        EXPECT_EQ(WinePrefix::fromEnvironment()->root(), "/games/wine");
    }
    // The cast gives the list a single element type, which a bare nullptr beside string literals
    // would not. An unset, empty or relative WINEPREFIX falls back to HOME.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/wine"}) {
        ScopedEnv prefix("WINEPREFIX", unusable);
        EXPECT_EQ(WinePrefix::fromEnvironment()->root(), "/home/player/.wine");
    }
    ScopedEnv noPrefix("WINEPREFIX", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    EXPECT_FALSE(WinePrefix::fromEnvironment().has_value());
}

TEST(WinePrefix, MapsWindowsPathsThroughTheDriveLinks) {
    TempDir dir;
    const fs::path root = dir / "prefix";
    const fs::path games = dir / "games";
    fs::create_directories(root / "drive_c" / "Program Files" / "ASCII" / "RPG2000");
    fs::create_directories(root / "dosdevices");
    fs::create_directories(games / "Hero");
    // Relative to dosdevices, where the link itself lies.
    fs::create_directory_symlink("../drive_c", root / "dosdevices" / "c:");
    fs::create_directory_symlink(games, root / "dosdevices" / "d:");
    const WinePrefix prefix(root);
    const fs::path rpg2000 = root / "drive_c" / "Program Files" / "ASCII" / "RPG2000";

    EXPECT_TRUE(sameFolder(prefix.programFilesFolder(), root / "drive_c" / "Program Files"));
    // Case, a trailing backslash and forward slashes make no difference. Going up from the drive's
    // root stays at the root, and x\.. cancels out although there is no folder x.
    for (const char* path :
         {R"(C:\Program Files\ASCII\RPG2000)", R"(c:\PROGRAM FILES\ascii\RPG2000\)",
          R"(C:\..\..\Program Files\.\ASCII\x\..\RPG2000)", "C:/Program Files/ASCII/RPG2000"}) {
        EXPECT_TRUE(sameFolder(prefix.toLinuxPath(path), rpg2000)) << path;
    }
    EXPECT_TRUE(sameFolder(prefix.toLinuxPath(R"(D:\hero)"), games / "Hero"));
    // Compared as a path, since the folder does not exist: the missing part is appended as
    // written, and the drive link stays in the result.
    EXPECT_EQ(prefix.toLinuxPath(R"(C:\Program Files\New Folder)"),
              root / "dosdevices" / "c:" / "Program Files" / "New Folder");
    // No link for E:, no drive at all, a network share, or a drive that is not a letter: none of
    // these has a place in the prefix.
    for (const char* unmappable : {R"(E:\games)", R"(relative\path)", R"(\\server\share)",
                                   R"(\root)", "", "C", "1:\\x", "/home/player"}) {
        EXPECT_EQ(prefix.toLinuxPath(unmappable), std::nullopt) << unmappable;
    }
}

TEST(WinePrefix, FallsBackToDriveCWithoutDriveLinks) {
    TempDir dir;
    fs::create_directories(dir / "drive_c" / "Program Files");
    const WinePrefix prefix(dir.path());
    EXPECT_EQ(prefix.programFilesFolder(), dir / "drive_c" / "Program Files");
    EXPECT_EQ(prefix.toLinuxPath(R"(C:\Games)"), dir / "drive_c" / "Games");
    // Drive C alone has a fallback; other drives need their link.
    EXPECT_EQ(prefix.toLinuxPath(R"(D:\Games)"), std::nullopt);
    EXPECT_EQ(prefix.userRegistryFile(), dir / "user.reg");
}
