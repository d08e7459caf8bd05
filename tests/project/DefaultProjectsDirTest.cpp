/*
 * Checks how the default projects folder is found in a Wine prefix from the registry, the editor's
 * rpg2000.ini and a fixed fallback. Each test builds a throwaway prefix on disk, puts registry
 * text or settings into it, and compares the returned path as a string. The expected paths run
 * through the dosdevices links and carry the spelling found on disk. The last test checks that a
 * lookup changes nothing in the prefix.
 */
#include "project/DefaultProjectsDir.h"

#include "ProjectFolders.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pelmora;
using namespace pelmora::test;
namespace fs = std::filesystem;

namespace {

// A Wine prefix as Wine lays it out: C: and D: linked from dosdevices.
class FakePrefix {
public:
    FakePrefix() {
        fs::create_directories(root() / "drive_c" / "Program Files");
        fs::create_directories(root() / "dosdevices");
        // Lies beside the prefix, not in it, so only the d: link leads there.
        fs::create_directories(dir_ / "d-drive");
        // The relative target is resolved from the link's own folder, dosdevices, and so reaches
        // drive_c in the same prefix.
        fs::create_directory_symlink("../drive_c", root() / "dosdevices" / "c:");
        fs::create_directory_symlink(dir_ / "d-drive", root() / "dosdevices" / "d:");
    }
    fs::path root() const { return dir_ / "prefix"; }
    // Goes through the c: link instead of drive_c, because the results are compared as text and
    // name the drive that way.
    fs::path c(const std::string& below) const { return root() / "dosdevices" / "c:" / below; }
    // The value data goes in raw: the caller supplies quotes, doubled backslashes or a type prefix
    // such as dword:. An existing user.reg is replaced.
    void setApplicationPath(const std::string& valueData) const {
        writeText(root() / "user.reg",
                  "WINE REGISTRY Version 2\n\n[Software\\\\ASCII\\\\RPG2000] 1\n"
                  "\"ApplicationPath\"=" +
                      valueData + "\n");
    }
    std::string defaultDir() const { return defaultProjectsDir(WinePrefix(root())); }

private:
    TempDir dir_;
};

} // namespace

TEST(DefaultProjectsDir, FallsBackToTheUsualInstallationFolder) {
    const FakePrefix prefix;
    // No installation exists yet, so the path comes back with its usual spelling. Once a folder
    // differing only in case exists, the next check expects the spelling on disk.
    EXPECT_EQ(prefix.defaultDir(), prefix.c("Program Files/ASCII/RPG Maker").string());
    fs::create_directories(prefix.root() / "drive_c" / "Program Files" / "ascii" / "RPG MAKER");
    EXPECT_EQ(prefix.defaultDir(), prefix.c("Program Files/ascii/RPG MAKER").string());
    EXPECT_EQ(defaultProjectsDir(std::nullopt), "");
}

TEST(DefaultProjectsDir, FollowsTheRegistryAndTheEditorsSettings) {
    const struct {
        const char* name;
        const char* applicationPath; // value data in user.reg; nullptr: none
        const char* rpg2000Ini;      // nullptr: no file
        std::string expectedBelowC;  // empty: the D: drive's Projects folder
    } cases[] = {
        {"editor's base path", R"("C:\\RM2000\\")", "[RPG2000]\nProjectBasePath=D:\\Projects\\\n",
         ""},
        {"base path ignores case", R"("c:\\rm2000")", "[rpg2000]\nprojectbasepath=D:\\PROJECTS\n",
         ""},
        {"no rpg2000.ini", R"("C:\\RM2000\\")", nullptr, "RM2000"},
        {"no base path key", R"("C:\\RM2000")", "[RPG2000]\nOther=1\n", "RM2000"},
        {"base path without a drive", R"("C:\\RM2000")", "[RPG2000]\nProjectBasePath=Projects\n",
         "RM2000"},
        {"empty base path", R"("C:\\RM2000")", "[RPG2000]\nProjectBasePath=\n", "RM2000"},
        {"empty application path", R"("")", nullptr, "Program Files/ASCII/RPG Maker"},
        {"application path without a drive", R"("RM2000")", nullptr,
         "Program Files/ASCII/RPG Maker"},
        {"expandable application path", R"(str(2):"C:\\RM2000")", nullptr, "RM2000"},
        {"Shift-JIS base path", R"("C:\\RM2000")",
         "[RPG2000]\nProjectBasePath=C:\\\x83\x63\x83\x4E\x81\x5B\x83\x8B\n", "ツクール"},
    };
    for (const auto& c : cases) {
        // A new prefix for each case keeps the user.reg or rpg2000.ini of one case from reaching
        // the next.
        const FakePrefix prefix;
        // Exists in every case, so c:\rm2000 can be matched to RM2000. The Shift-JIS case names a
        // folder that is not created, and its decoded path is expected all the same.
        fs::create_directories(prefix.root() / "drive_c" / "RM2000");
        fs::create_directories(prefix.root() / "dosdevices" / "d:" / "Projects");
        if (c.applicationPath) {
            prefix.setApplicationPath(c.applicationPath);
        }
        if (c.rpg2000Ini) {
            writeText(prefix.root() / "drive_c" / "RM2000" / "rpg2000.ini", c.rpg2000Ini);
        }
        // An empty string can stand for the D: folder because no case expects the root of C:.
        const fs::path expected = c.expectedBelowC.empty()
                                      ? prefix.root() / "dosdevices" / "d:" / "Projects"
                                      : prefix.c(c.expectedBelowC);
        EXPECT_EQ(prefix.defaultDir(), expected.string()) << c.name;
    }
}

TEST(DefaultProjectsDir, ApplicationPathOfAnotherTypeIsAnError) {
    const FakePrefix prefix;
    prefix.setApplicationPath("dword:00000001");
    try {
        prefix.defaultDir();
        // Reached only when the call returns normally, which would otherwise let the test pass
        // unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Ungültiger Datentyp für 'ApplicationPath'");
    }
}

TEST(DefaultProjectsDir, FallBackIgnoresTheRegistryButNotTheEditorsSettings) {
    const FakePrefix prefix;
    // The same value raises an error in the test above; a normal result here shows that the
    // fallback does not depend on it.
    prefix.setApplicationPath("dword:00000001");
    const WinePrefix wine(prefix.root());
    EXPECT_EQ(fallbackProjectsDir(wine), prefix.c("Program Files/ASCII/RPG Maker").string());
    const fs::path installation =
        prefix.root() / "drive_c" / "Program Files" / "ASCII" / "RPG Maker";
    fs::create_directories(installation);
    fs::create_directories(prefix.root() / "dosdevices" / "d:" / "Projects");
    writeText(installation / "rpg2000.ini", "[RPG2000]\nProjectBasePath=D:\\Projects\n");
    // The same WinePrefix object is asked again after the folders and the settings file appeared,
    // so the first answer must not be remembered.
    EXPECT_EQ(fallbackProjectsDir(wine),
              (prefix.root() / "dosdevices" / "d:" / "Projects").string());
    EXPECT_EQ(fallbackProjectsDir(std::nullopt), "");
}

TEST(DefaultProjectsDir, LeavesThePrefixUntouched) {
    const FakePrefix prefix;
    prefix.defaultDir();
    EXPECT_FALSE(fs::exists(prefix.root() / "user.reg"));

    // A file with only the header line lacks the value, so the lookup runs its course. Comparing
    // the time as well as the bytes also notices a rewrite with equal content.
    writeText(prefix.root() / "user.reg", "WINE REGISTRY Version 2\n");
    const auto before = readFileBytes(prefix.root() / "user.reg");
    const auto time = fs::last_write_time(prefix.root() / "user.reg");
    prefix.defaultDir();
    EXPECT_EQ(readFileBytes(prefix.root() / "user.reg"), before);
    EXPECT_EQ(fs::last_write_time(prefix.root() / "user.reg"), time);
}
