/*
 * Checks the path helpers that work on text alone, then the ones that look names up on disk
 * without regard to case. findIgnoringCase() searches one folder for one entry of a given kind,
 * and resolveIgnoringCase() walks down a list of components. The lookups run in a temporary folder
 * whose file system must tell case apart, because two of its entries differ in case alone.
 */
#include "platform/Paths.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
using pelmora::test::TempDir;
namespace fs = std::filesystem;

TEST(Paths, RemovesOneTrailingDelimiterButKeepsTheRoot) {
    EXPECT_EQ(withoutTrailingDelimiter("/games/Hero/"), "/games/Hero");
    EXPECT_EQ(withoutTrailingDelimiter("/games/Hero"), "/games/Hero");
    EXPECT_EQ(withoutTrailingDelimiter("/games//"), "/games/");
    EXPECT_EQ(withoutTrailingDelimiter("/"), "/");
    EXPECT_EQ(lastPathComponent("/games/Hero"), "Hero");
    EXPECT_EQ(lastPathComponent("Hero"), "Hero");
    EXPECT_EQ(folderOf("/games/Hero/Title.png"), "/games/Hero");
    EXPECT_EQ(folderOf("Title.png"), "."); // a bare name is in the current folder
    EXPECT_EQ(folderOf("/Title.png"), "/");
}

TEST(Paths, FindsEntriesIgnoringCaseAndKind) {
    TempDir dir;
    test::writeFileBytes(dir / "rpg_rt.ini", {});
    // A folder with a program's name, so that asking for a file of that name must fail on its
    // kind.
    fs::create_directory(dir / "RPG_RT.exe");
    fs::create_directory(dir / "Backdrop");
    fs::create_directory(dir / "BackDrop");

    EXPECT_EQ(findIgnoringCase(dir.path(), "RPG_RT.ini", EntryKind::file), dir / "rpg_rt.ini");
    EXPECT_EQ(findIgnoringCase(dir.path(), "RPG_RT.ini", EntryKind::folder), std::nullopt);
    EXPECT_EQ(findIgnoringCase(dir.path(), "rpg_rt.exe", EntryKind::file), std::nullopt);
    // An exact match wins over one that differs in case; with no exact match, as for BACKDROP
    // below, either folder will do.
    EXPECT_EQ(findIgnoringCase(dir.path(), "BackDrop", EntryKind::folder), dir / "BackDrop");
    EXPECT_EQ(findIgnoringCase(dir.path(), "Backdrop", EntryKind::folder), dir / "Backdrop");
    EXPECT_TRUE(findIgnoringCase(dir.path(), "BACKDROP", EntryKind::folder).has_value());
    // A name must be a single real entry: empty names, dot names and names with a slash find
    // nothing, even where the path would lead to an existing file.
    for (const char* name : {"", ".", "..", "Backdrop/../rpg_rt.ini"}) {
        EXPECT_EQ(findIgnoringCase(dir.path(), name, EntryKind::folder), std::nullopt) << name;
        EXPECT_EQ(findIgnoringCase(dir.path(), name, EntryKind::file), std::nullopt) << name;
    }
    EXPECT_EQ(findIgnoringCase(dir / "missing", "x", EntryKind::file), std::nullopt);
}

TEST(Paths, ResolvesEachExistingComponentIgnoringCase) {
    TempDir dir;
    fs::create_directories(dir / "Program Files" / "ASCII");
    // Components found on disk take their spelling from there. From the first one that is missing,
    // here RPG2000, the rest is appended as given.
    EXPECT_EQ(resolveIgnoringCase(dir.path(), {"PROGRAM FILES", "ascii", "RPG2000", "Sub"}),
              dir / "Program Files" / "ASCII" / "RPG2000" / "Sub");
    EXPECT_EQ(resolveIgnoringCase(dir.path(), {}), dir.path());
}
