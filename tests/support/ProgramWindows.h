#pragma once

#include "app/WindowSet.h"
#include "gui/import/ImportFormUnit.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/project/ProjectsComboUnit.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pelmora::test {

// The program's windows as a user starts them, with a folder for the test's files and every
// modal dialog answered by a script. The folder outlives the windows.
class ProgramWindows : public ::testing::Test {
protected:
    TempDir dir;
    ScriptedDialogs dialogs;
    ScopedModalDialogs scoped{dialogs};
    WindowSet windows;
    TPelmoraForm& main = windows.mainWindow();

    void showMainWindow() {
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
};

// The same with a game project "Quest" that the import dialog lists.
class ProgramWindowsWithProject : public ProgramWindows {
protected:
    std::filesystem::path project = dir / "games" / "Quest";

    void SetUp() override {
        std::filesystem::create_directories(project);
        std::ofstream(project / "RPG_RT.ini") << "[RPG_RT]\r\nGameTitle=Quest\r\n";
        ImportForm->ProjectsCombo->setProjectsDir(QString::fromStdString((dir / "games").string()));
    }
};

} // namespace pelmora::test
