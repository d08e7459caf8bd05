/*
 * Runs TProjectsCombo against real folders on disk, with its default folder read from a registry
 * file in a temporary Wine prefix. The fixture builds that prefix and sets WINEPREFIX before a
 * test body constructs its combo. The tests then point the combo at other folders or rewrite a
 * project's ini file, and read back captions, icons, selection and folder. Several of them change
 * a file while the combo exists, to pin down which calls read the disk again and which keep the
 * old captions.
 */
#include "gui/project/ProjectsComboUnit.h"

#include "ProjectFolders.h"
#include "platform/Exceptions.h"
#include "support/ScopedEnv.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace pelmora;
using namespace pelmora::test;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

QStringList captions(const QComboBox& combo) {
    QStringList list;
    for (int i = 0; i < combo.count(); ++i) {
        list << combo.itemText(i);
    }
    return list;
}

// For tests where the order of the projects, which follows the file system, doesn't matter. Equal
// captions collapse into one, so a set can't reveal a project listed twice.
QSet<QString> captionSet(const QComboBox& combo) {
    // Both iterators must come from one list, so it is kept in a variable instead of calling
    // captions() twice.
    const QStringList list = captions(combo);
    return {list.begin(), list.end()};
}

// A Wine prefix whose registry points the editor at <temp>/default, which holds two
// projects; every combo in these tests starts from it.
class ProjectsComboTest : public ::testing::Test {
protected:
    ProjectsComboTest() : prefixEnv_("WINEPREFIX", (dir_ / "prefix").c_str()) {
        fs::create_directories(dir_ / "prefix" / "dosdevices");
        fs::create_directory_symlink(dir_.path(), dir_ / "prefix" / "dosdevices" / "z:");
        // Four backslashes in this source are two in the file, which is how a registry file writes
        // a single one.
        writeText(dir_ / "prefix" / "user.reg",
                  "WINE REGISTRY Version 2\n\n[Software\\\\ASCII\\\\RPG2000] 1\n"
                  "\"ApplicationPath\"=\"Z:\\\\default\\\\\"\n");
        makeProject(dir_ / "default" / "One", titleIni("One"));
        makeProject(dir_ / "default" / "Two", titleIni("Two"));
    }

    // `count` projects titled P0, P1, ... in folder `name`.
    fs::path folderWithProjects(const std::string& name, int count) {
        for (int i = 0; i < count; ++i) {
            // A named number: GCC 12 at -O3 misreads prepending to a temporary as an overlap.
            const std::string number = std::to_string(i);
            makeProject(dir_ / name / ("p" + number), titleIni("P" + number));
        }
        // With a count of 0 the loop creates nothing, and this call alone makes the empty folder;
        // otherwise it finds the folder already there.
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }

    // The path as it runs through the prefix's drive link, not <temp>/default: the combo reports
    // it unresolved, and the tests compare strings.
    fs::path defaultDir() const { return dir_ / "prefix" / "dosdevices" / "z:" / "default"; }

    // Declared before prefixEnv_, whose initialiser uses this path. Destruction runs in reverse,
    // so the folder outlasts the environment setting.
    TempDir dir_;
    ScopedEnv prefixEnv_;
};

} // namespace

TEST_F(ProjectsComboTest, StartsWithTheDefaultFolderShowingTitles) {
    TProjectsCombo combo;
    EXPECT_EQ(combo.ProjectsDir(), qpath(defaultDir()));
    EXPECT_TRUE(combo.DefaultProjectsDir());
    EXPECT_FALSE(combo.ShowFolderInfo());
    EXPECT_FALSE(combo.isEditable());
    EXPECT_EQ(captionSet(combo), QSet<QString>({"One", "Two"}));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ProjectsComboTest, ProjectsDirDropsTheTrailingDelimiter) {
    TProjectsCombo combo;
    combo.setProjectsDir(qpath(defaultDir()) + "/");
    EXPECT_EQ(combo.ProjectsDir(), qpath(defaultDir()));
    EXPECT_TRUE(combo.DefaultProjectsDir());

    // A folder that doesn't exist is accepted and kept as the current one; it just lists nothing.
    combo.setProjectsDir(qpath(dir_ / "missing/"));
    EXPECT_EQ(combo.ProjectsDir(), qpath(dir_ / "missing"));
    EXPECT_FALSE(combo.DefaultProjectsDir());
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.SelectedProject(), nullptr);

    // The flag is already false here, so clearing it leaves the folder alone. Setting it goes back
    // to the registry's folder and lists its two projects again.
    combo.setDefaultProjectsDir(false);
    EXPECT_EQ(combo.ProjectsDir(), qpath(dir_ / "missing"));
    combo.setDefaultProjectsDir(true);
    EXPECT_EQ(combo.ProjectsDir(), qpath(defaultDir()));
    EXPECT_EQ(combo.count(), 2);
}

TEST_F(ProjectsComboTest, ListsOnlyProjectsDirectlyInsideInFileSystemOrder) {
    const fs::path games = dir_ / "games";
    makeProject(games / "Alpha", titleIni("Alpha"));
    // An ini without a title: the caption falls back to the folder's name.
    makeProject(games / "Beta", "[RPG_RT]\n");
    fs::create_directories(games / "NotAProject");
    makeProject(games / "Group" / "Nested", titleIni("Nested"));
    makeProject(games / "Alpha" / "Inner", titleIni("Inner"));
    makeProject(games / ".Hidden", titleIni("Hidden"));
    writeText(games / "RPG_RT.ini", titleIni("The folder itself"));
    writeText(games / "notes.txt", "");

    // The order of directory_iterator is unspecified, so the expected captions are gathered by the
    // same kind of walk instead of being written down sorted.
    QStringList expected;
    for (const auto& entry : fs::directory_iterator(games)) {
        const std::string name = entry.path().filename().string();
        if (name == "Alpha" || name == "Beta") {
            expected << QString::fromStdString(name);
        }
    }
    TProjectsCombo combo;
    combo.setProjectsDir(qpath(games));
    EXPECT_EQ(captions(combo), expected);
    ASSERT_NE(combo.SelectedProject(), nullptr);
    EXPECT_EQ(combo.SelectedProject()->GetPath(),
              (games / expected.front().toStdString()).string());
}

TEST_F(ProjectsComboTest, FolderInfoChangesCaptionsOnlyWhenSwitched) {
    makeProject(dir_ / "games" / "HeroQuest", titleIni("Hero Quest"));
    TProjectsCombo combo;
    combo.setProjectsDir(qpath(dir_ / "games"));
    EXPECT_EQ(combo.itemText(0), "Hero Quest");

    combo.setShowFolderInfo(true);
    EXPECT_EQ(combo.itemText(0), "Hero Quest  (In folder: HeroQuest)");

    // The changed title makes a rebuild visible: as long as the old caption stays, the ini has not
    // been read again.
    writeText(dir_ / "games" / "HeroQuest" / "RPG_RT.ini", titleIni("Renamed"));
    combo.setShowFolderInfo(true); // no change, so no rebuild
    EXPECT_EQ(combo.itemText(0), "Hero Quest  (In folder: HeroQuest)");
    combo.setShowFolderInfo(false);
    EXPECT_EQ(combo.itemText(0), "Renamed");
}

TEST_F(ProjectsComboTest, DroppingTheListDownShowsChangedTitles) {
    makeProject(dir_ / "games" / "Hero", titleIni("Old"));
    TProjectsCombo combo;
    combo.setProjectsDir(qpath(dir_ / "games"));
    writeText(dir_ / "games" / "Hero" / "RPG_RT.ini", titleIni("New"));
    // Painting alone must not reread the titles; opening the list does, and keeps the selected
    // position.
    combo.repaint();
    EXPECT_EQ(combo.itemText(0), "Old");
    combo.showPopup();
    EXPECT_EQ(combo.itemText(0), "New");
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.hidePopup();
}

TEST_F(ProjectsComboTest, SelectionKeepsItsPositionWhereItExists) {
    const fs::path fiveA = folderWithProjects("fiveA", 5);
    const fs::path fiveB = folderWithProjects("fiveB", 5);
    const fs::path two = folderWithProjects("two", 2);
    const fs::path none = folderWithProjects("none", 0);
    TProjectsCombo combo;
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });

    combo.setProjectsDir(qpath(fiveA));
    combo.setCurrentIndex(2);
    combo.setProjectsDir(qpath(fiveB));
    EXPECT_EQ(combo.currentIndex(), 2);
    // Index 2 exists in both folders, so the path has to prove that the selected project belongs
    // to the new one.
    EXPECT_EQ(combo.SelectedProject()->GetPath().substr(0, fiveB.string().size()), fiveB.string());

    changes = 0;
    combo.setProjectsDir(qpath(two));
    // Two projects give indices 0 and 1, so position 2 is gone and the selection is cleared, not
    // moved to a neighbour. Listeners hear of it once, however the list is refilled.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.SelectedProject(), nullptr);
    EXPECT_EQ(changes, 1);

    combo.setProjectsDir(qpath(fiveA)); // nothing selected: the first item is
    EXPECT_EQ(combo.currentIndex(), 0);

    combo.setProjectsDir(qpath(none));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.SelectedProject(), nullptr);
}

TEST_F(ProjectsComboTest, ShowsEachProjectsOwnSmallIcon) {
    makeProject(dir_ / "games" / "A", titleIni("A"), "icons.exe");
    makeProject(dir_ / "games" / "B", titleIni("B"));
    makeProject(dir_ / "games" / "C", titleIni("C"), "icons32.exe");
    TProjectsCombo combo;
    combo.setProjectsDir(qpath(dir_ / "games"));
    ASSERT_EQ(combo.count(), 3);
    // The expected colour is looked up by caption because the order of the items isn't fixed.
    for (int i = 0; i < combo.count(); ++i) {
        const QImage icon = combo.itemIcon(i).pixmap(16, 16).toImage();
        ASSERT_EQ(icon.size(), QSize(16, 16));
        // Group 0 of both programs is the green one; B has none and must not borrow one.
        const QColor expected = combo.itemText(i) == "B" ? QColor(0, 0, 0, 0) : QColor(Qt::green);
        EXPECT_EQ(icon.pixelColor(8, 8).rgba(), expected.rgba()) << combo.itemText(i).toStdString();
    }
}

// Both titles sit in one folder, so the encoding has to be settled for each project and not once
// for the whole list.
TEST_F(ProjectsComboTest, ShowsTitlesInEveryEncodingGamesUse) {
    makeProject(dir_ / "games" / "Japanese", titleIni("\x83\x68\x83\x89\x83\x53\x83\x93"));
    makeProject(dir_ / "games" / "French", titleIni("L\xE9gende"));
    TProjectsCombo combo;
    combo.setProjectsDir(qpath(dir_ / "games"));
    EXPECT_EQ(captionSet(combo),
              QSet<QString>({QString::fromUtf8("ドラゴン"), QString::fromUtf8("Légende")}));
}

// Replaces the fixture's registry file before the combo is constructed. The hex: form stores
// binary data where a string is expected, and the constructor throws instead of starting with an
// empty folder.
TEST_F(ProjectsComboTest, ApplicationPathOfAnotherTypeFailsConstruction) {
    writeText(dir_ / "prefix" / "user.reg",
              "WINE REGISTRY Version 2\n\n[Software\\\\ASCII\\\\RPG2000] 1\n"
              "\"ApplicationPath\"=hex:01,02\n");
    EXPECT_THROW(TProjectsCombo combo, ERegistryException);
}
