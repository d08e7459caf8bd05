/*
 * Tests TProjectInfos on folders made for each test and on sample settings of real games. The
 * object is built from a path, then asked for validity, icons, title and settings. The tests fix
 * which folders count as projects, what stays unchanged when an icon is absent, where the title
 * comes from, and that an invalid project raises on most questions but answers ReadSetting with
 * the default.
 */
#include "project/ProjectInfos.h"

#include "ProjectFolders.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pelmora;
using namespace pelmora::test;
namespace fs = std::filesystem;

TEST(ProjectInfos, RecognisesProjectFoldersIgnoringCase) {
    TempDir dir;
    makeProject(dir / "WithProgram", titleIni("A"), "icons.exe");
    makeProject(dir / "WithoutProgram", titleIni("B"));
    fs::create_directories(dir / "LowerCase");
    writeText(dir / "LowerCase" / "rpg_rt.ini", titleIni("C"));
    fs::copy_file(testProgram("icons32.exe"), dir / "LowerCase" / "Rpg_Rt.Exe");
    // A folder with the name of the settings file must not make its parent a project.
    fs::create_directories(dir / "IniIsAFolder" / "RPG_RT.ini");
    fs::create_directories(dir / "Empty");
    // The damaged program must neither make the project invalid nor cost it icons: three are still
    // expected.
    makeProject(dir / "BrokenProgram", titleIni("D"), "damaged.exe");

    const struct {
        const char* folder;
        bool valid;
        std::size_t icons;
    } cases[] = {{"WithProgram", true, 3},   {"WithoutProgram", true, 0}, {"LowerCase", true, 3},
                 {"IniIsAFolder", false, 0}, {"Empty", false, 0},         {"Missing", false, 0},
                 {"BrokenProgram", true, 3}};
    for (const auto& c : cases) {
        // "Missing" is never created, so it covers a path that does not exist.
        const TProjectInfos project((dir / c.folder).string());
        EXPECT_EQ(project.isValid(), c.valid) << c.folder;
        EXPECT_EQ(project.iconCount(), c.icons) << c.folder;
    }
}

TEST(ProjectInfos, ATrailingDelimiterGivesTheSameProject) {
    TempDir dir;
    makeProject(dir / "Hero", "[RPG_RT]\n");
    const TProjectInfos plain((dir / "Hero").string());
    // The added slash must vanish from GetPath; otherwise the folder name after the last delimiter
    // would be empty.
    const TProjectInfos slashed((dir / "Hero").string() + "/");
    EXPECT_EQ(slashed.GetPath(), plain.GetPath());
    EXPECT_EQ(slashed.GetPath(), (dir / "Hero").string());
    EXPECT_EQ(slashed.GetFolderName(), "Hero");
}

TEST(ProjectInfos, GetIconCopiesOneGroupOrLeavesTheRecord) {
    TempDir dir;
    makeProject(dir / "Hero", titleIni("Hero"), "icons.exe");
    makeProject(dir / "NoExe", titleIni("NoExe"));
    const TProjectInfos hero((dir / "Hero").string());

    TProjectIcon icon;
    hero.GetIcon(2, icon);
    // ASSERT ends the test here if an icon is absent, before the lines below dereference it.
    ASSERT_TRUE(icon.SmallIcon && icon.LargeIcon);
    EXPECT_EQ(icon.SmallIcon->width, 16);
    EXPECT_EQ(icon.LargeIcon->width, 32);

    const TProjectIcon before = icon;
    // icons.exe has three groups, so index 2 is the last and 3 is one past the end. The record
    // must keep its old content, which is why it was filled first.
    hero.GetIcon(3, icon);
    EXPECT_TRUE(icon == before);
    // Without a program even index 0 is out of range.
    TProjectInfos((dir / "NoExe").string()).GetIcon(0, icon);
    EXPECT_TRUE(icon == before);
}

TEST(ProjectInfos, TitleComesFromTheSettingsOrTheFolderName) {
    const struct {
        const char* name;
        // A GameTitle that is present but empty gives an empty title; only a missing key or
        // section falls back to the folder name. The overlong case expects 3000 characters to be
        // cut to 2047.
        std::string ini;
        std::string title;
    } cases[] = {
        {"title", titleIni("Hero Quest"), "Hero Quest"},
        {"no GameTitle key", "[RPG_RT]\nMapEditMode=2\n", "Hero"},
        {"no RPG_RT section", "[Other]\nGameTitle=Wrong\n", "Hero"},
        {"empty title", titleIni(""), ""},
        {"Shift-JIS", titleIni("\x83\x68\x83\x89\x83\x53\x83\x93"), "ドラゴン"},
        {"Windows-1252", titleIni("L\xE9gende d\x92Or"), "Légende d’Or"},
        {"UTF-8", titleIni("L\xC3\xA9gende"), "Légende"},
        {"code page named for the open-source engine",
         "[RPG_RT]\nGameTitle=\xCC\xE8\xF0\n[EasyRPG]\nEncoding=1251\n", "Мир"},
        {"overlong title", titleIni(std::string(3000, 'x')), std::string(2047, 'x')},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The folder is called Hero in every case, which is the title the fallback cases expect.
        makeProject(dir / "Hero", c.ini);
        EXPECT_EQ(TProjectInfos((dir / "Hero").string()).GetTitle(), c.title) << c.name;
    }
}

TEST(ProjectInfos, TitleIsReadAfreshAtEveryCall) {
    TempDir dir;
    makeProject(dir / "Hero", titleIni("Old"));
    const TProjectInfos project((dir / "Hero").string());
    EXPECT_EQ(project.GetTitle(), "Old");
    // Rewrites the file under the living object, so a title kept from the first call would fail
    // the next check.
    writeText(dir / "Hero" / "RPG_RT.ini", titleIni("New"));
    EXPECT_EQ(project.GetTitle(), "New");
    EXPECT_EQ(project.ReadSetting("MapEditMode", "0"), "2");
    EXPECT_EQ(project.ReadSetting("Missing", "fallback"), "fallback");
}

TEST(ProjectInfos, InvalidFolderRaisesForEveryQuestionButReadSetting) {
    TempDir dir;
    const TProjectInfos project((dir / "NoProject").string());
    // Wrapping each call in a function lets one loop check that all of them raise the same error
    // with the same text.
    const std::function<void()> questions[] = {
        [&] { project.CheckValid(); },
        [&] { project.GetPath(); },
        [&] { project.GetFolderName(); },
        [&] { project.GetTitle(); },
        [&] {
            TProjectIcon icon;
            project.GetIcon(0, icon);
        },
    };
    for (const auto& ask : questions) {
        try {
            ask();
            ADD_FAILURE() << "no error";
        } catch (const ERM2kInvalidPath& e) {
            EXPECT_STREQ(e.what(), "Directory does not contain an RM2k project.");
        }
    }

    // The marker is no folder: a settings file beside the working folder is not read.
    const fs::path previous = fs::current_path();
    // A relative path "<invalid>" would now lead to the project made in the next line. Getting
    // "none" shows that the marker is not used as a path.
    fs::current_path(dir.path());
    makeProject(dir / "<invalid>", titleIni("Stranger"));
    EXPECT_EQ(project.ReadSetting("GameTitle", "none"), "none");
    // The working folder belongs to the whole process, so it must be put back for later tests and
    // before `dir` goes away.
    fs::current_path(previous);
}

TEST(ProjectInfos, ReadsRealGameSettings) {
    const fs::path ini = sampleFile("rpgmaker") / "ini";
    const struct {
        const char* folder;
        const char* title;
    } cases[] = {{"Wolfenhain", "Wolfenhain (F4 Vollbild)"},
                 {"TestGame-2000", "RPG Maker 2000 Test suite"},
                 {"TestGame-Maniac", "RPG Maker Maniac Test suite"}};
    for (const auto& c : cases) {
        const TProjectInfos project((ini / c.folder).string());
        // Each title differs from its folder name, so a fallback to the folder name can't pass for
        // a title that was read.
        EXPECT_EQ(project.GetTitle(), c.title) << c.folder;
        EXPECT_EQ(project.GetFolderName(), c.folder);
        EXPECT_EQ(project.iconCount(), 0u);
    }
}
