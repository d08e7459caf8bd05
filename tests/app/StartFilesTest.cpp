#include "app/StartFiles.h"
#include "catalogue/CategoryChoice.h"
#include "gui/main/PelmoraUnit.h"
#include "support/ImageFiles.h"
#include "support/ProgramWindows.h"

#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

using StartFiles = test::ProgramWindows;

} // namespace

// pelmora FILE...: each file goes into its list as "Add files..." puts it there, once the
// event loop runs; a refused one is told over the window, which is up by then.
TEST_F(StartFiles, TheFilesOfTheCommandLineGoIntoTheirListsOnceTheWindowIsUp) {
    showMainWindow();
    const std::string big = (dir / "big.bmp").string();
    const std::string hero = (dir / "hero.bmp").string();
    const std::string odd = (dir / "odd.bmp").string();
    test::writeBmp(big, 700, 700);
    test::writeBmp(hero, 288, 256);
    test::writeBmp(odd, 100, 100);
    std::vector<bool> windowUp;
    dialogs.onMessage = [&](const test::ScriptedDialogs::Message&) {
        windowUp.push_back(main.isVisible());
    };

    addFilesOnceShown(main, {big, hero, odd});
    EXPECT_EQ(main.CountItems(itCharSet), 0) << "added before the event loop ran";
    for (int wait = 0; wait < 6000 && main.CountItems(itUncategorized) == 0; ++wait) {
        QTest::qWait(10);
    }

    EXPECT_EQ(main.GetItem(itCharSet, 0), QString::fromStdString(hero));
    EXPECT_EQ(main.GetItem(itUncategorized, 0), QString::fromStdString(odd));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Fehler");
    EXPECT_EQ(dialogs.messages[0].text,
              QString::fromLatin1(kTooLargeMessage).replace(QStringLiteral("%s"), "big.bmp"));
    EXPECT_EQ(windowUp, std::vector<bool>{true});
    // The keyboard is in the list the first file that was taken went into.
    EXPECT_EQ(main.focusWidget(), main.list(itCharSet));
}
