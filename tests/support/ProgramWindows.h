#pragma once

#include "app/WindowSet.h"
#include "gui/main/PelmoraUnit.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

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

} // namespace pelmora::test
