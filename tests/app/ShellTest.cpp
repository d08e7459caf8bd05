/*
 * Checks the program's windows as they stand after start, then opens the About window and lets a
 * click handler throw. The fixture tests begin with the main window already shown, while the full
 * stop test needs no window. The scripted dialogs object records message boxes and modal dialogs,
 * and a test can queue a function that acts on a dialog before it triggers it. Places, sizes and
 * captions are compared as exact values, so a change to the layout or wording has to be made here
 * as well.
 */
#include "app/Application.h"
#include "app/WindowSet.h"
#include "gui/about/AboutUnit.h"
#include "gui/main/PelmoraUnit.h"
#include "platform/Exceptions.h"
#include "platform/Version.h"
#include "support/ProgramWindows.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// Shows the main window before each test body. The visibility checks depend on this, because a
// child widget of a hidden window reports itself as not visible whatever its own setting.
class Shell : public test::ProgramWindows {
protected:
    void SetUp() override { showMainWindow(); }
};

} // namespace

// The last character is compared with the full stop, code 46. In "Fehler" the r is 114, and the
// digit 7 is 55 and the slash 47, so these gain a stop. The exclamation mark (33) and the comma
// (44) sort before it, and a text already ending in a stop is not given a second. Empty text has
// no last character and stays empty.
TEST(FullStop, AddedOnlyWhenTheLastCharacterSortsAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Directory does not contain an RM2k project.",
         "Directory does not contain an RM2k project."},
        {"Fehler", "Fehler."},
        {"Invalid image type: itNone", "Invalid image type: itNone."},
        {"Done!", "Done!"},
        {"ends with a comma,", "ends with a comma,"},
        {"value 7", "value 7."},
        {"path /", "path /."},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(messageWithFullStop(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    }
    // Letters beyond ASCII inside the text must come through unchanged; only the final d decides.
    EXPECT_EQ(messageWithFullStop(QStringLiteral("geöffnet werden. Zugriff verweigert")),
              QStringLiteral("geöffnet werden. Zugriff verweigert."));
}

TEST_F(Shell, SixWindowsInOrderWithTheirCaptions) {
    const QStringList names = {"PelmoraForm",     "ImportForm",  "ProgressForm",
                               "TransChooseForm", "AddModeForm", "AboutForm"};
    const QStringList captions = {"Pelmora 2000", "Set Import options",
                                  "Importing...", "Choose transparent color",
                                  "Add files",    "About Pelmora 2000"};
    const QList<QWidget*> all = windows.windows();
    // Stops the test here on a wrong count, since the loop and the size checks below index up to
    // 5.
    ASSERT_EQ(all.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(all[i]->objectName(), names[i]);
        EXPECT_EQ(all[i]->windowTitle(), captions[i]);
        // All six windows exist from the start, but only the main one, at index 0, may be visible.
        EXPECT_EQ(all[i]->isVisible(), i == 0) << names[i].toStdString();
    }
    EXPECT_EQ(all[1]->size(), QSize(345, 303));
    EXPECT_EQ(all[2]->size(), QSize(409, 66)); // a line above the bar for the file in hand
    EXPECT_EQ(all[4]->size(), QSize(225, 89));
    EXPECT_EQ(all[5]->size(), QSize(313, 223));
    EXPECT_EQ(QApplication::applicationName(), "Pelmora 2000");
}

// A desktop shows the program's icon on its windows and ties them to the installed entry.
TEST_F(Shell, WindowsCarryTheProgramIconAndTheDesktopEntryName) {
    EXPECT_EQ(QGuiApplication::desktopFileName(), QString::fromUtf8(kApplicationId));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QString::fromUtf8(kProgramVersion));
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The sampled pixel scales with the icon by whole-number division: (1, 8) at size 16 and (12,
    // 64) at size 128.
    for (const int size : {16, 32, 48, 128}) {
        const QImage image = icon.pixmap(size).toImage();
        ASSERT_FALSE(image.isNull()) << size;
        // The dark ground of the logo fills the middle of the left edge.
        EXPECT_EQ(image.pixelColor(size / 10, size / 2).name(), "#30406a") << size;
    }
    for (QWidget* window : windows.windows()) {
        EXPECT_FALSE(window->windowIcon().isNull()) << window->objectName().toStdString();
    }
}

TEST_F(Shell, MainWindowLayout) {
    // It opens at this size; the user may make it larger, or a little smaller.
    EXPECT_EQ(main.size(), QSize(585, 425));
    // QWIDGETSIZE_MAX is Qt's value for a widget without an upper limit.
    EXPECT_EQ(main.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_LT(main.minimumSize().height(), 425);
    // Columns are 144 apart and full rows 128. The fourth column ends at 440 + 137 = 577, which
    // leaves 8 of the 585 pixels as margin. The column at 584 begins on the window's last pixel,
    // so its groups need the wider 2003 window.
    const struct {
        TImgType type;
        const char* group;
        QRect place;
    } samples[] = {
        {itUncategorized, "UncatGrp", {8, 8, 137, 121}},
        {itBattle, "BattleGrp", {8, 264, 137, 121}},
        {itCharSet, "CharsetGrp", {152, 8, 137, 121}},
        {itMonster, "MonsterGrp", {296, 136, 137, 121}},
        {itTitle, "TitleGrp", {440, 264, 137, 121}},
        {itBattle2, "Battle2Grp", {584, 8, 137, 73}},
        {itSystem2, "System2Grp", {584, 312, 137, 73}},
    };
    for (const auto& s : samples) {
        QGroupBox* group = main.findChild<QGroupBox*>(s.group);
        ASSERT_NE(group, nullptr) << s.group;
        EXPECT_EQ(group->geometry(), s.place) << s.group;
        EXPECT_EQ(group, main.group(s.type));
    }
    EXPECT_EQ(main.group(itSystem2)->title(), "System2");
    EXPECT_EQ(main.group(itBattleCharSet)->title(), "BattleCharSet");
    // The Tag property carries the category number, and listType has to lead from a list back to
    // the same category. The check box starts unchecked, so the groups of the 2003-only categories
    // must be hidden.
    for (int t = kFirstImgType; t <= kLastImgType; ++t) {
        QListWidget* list = main.list(TImgType(t));
        EXPECT_EQ(list->property("Tag").toInt(), t);
        EXPECT_EQ(TPelmoraForm::listType(list), TImgType(t));
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(list->geometry().topLeft(), QPoint(8, 16));
        EXPECT_EQ(main.group(TImgType(t))->isVisible(), !isMaker2003Only(TImgType(t)));
        EXPECT_EQ(main.CountItems(TImgType(t)), 0);
    }
    // The list sits at (8, 16) in its group, with 8 pixels left at the right and bottom: 137 - 16
    // = 121 wide, 121 - 24 = 97 high. A group 73 high leaves 49 in the same way.
    EXPECT_EQ(main.list(itPicture)->size(), QSize(121, 97));
    EXPECT_EQ(main.list(itFrame)->size(), QSize(121, 49));
    EXPECT_EQ(main.Maker2k3ChBx->geometry(), QRect(8, 400, 409, 17));
    EXPECT_FALSE(main.Maker2k3ChBx->isChecked());
    EXPECT_EQ(main.AddBtn->geometry(), QRect(424, 392, 73, 25));
    EXPECT_EQ(main.PerformBtn->text(), "&Import now!");
}

// The width grows from 585 to 729, by 144, and the Add button moves by as much, from 424 to 568.
// The import button keeps a right margin of 729 - 648 - 73 = 8, while the check box stays at the
// left.
TEST_F(Shell, AnchoredButtonsFollowTheRightEdge) {
    main.resize(TPelmoraForm::kClientWidth2003, TPelmoraForm::kClientHeight);
    EXPECT_EQ(main.size(), QSize(729, 425));
    EXPECT_EQ(main.AddBtn->geometry(), QRect(568, 392, 73, 25));
    EXPECT_EQ(main.PerformBtn->geometry(), QRect(648, 392, 73, 25));
    EXPECT_EQ(main.Maker2k3ChBx->x(), 8);
}

TEST_F(Shell, MoveToMenuHidesThe2003Entries) {
    const QList<QAction*> items = main.MIMoveTo->actions();
    QStringList visible;
    for (QAction* item : items) {
        if (item->isVisible() && !item->isSeparator()) {
            visible << item->text();
        }
    }
    EXPECT_EQ(visible,
              QStringList({"Backdrop", "Battle", "CharSet", "ChipSet", "FaceSet", "GameOver",
                           "Monster", "Panorama", "Picture", "System", "Title"}));
    EXPECT_FALSE(main.MIM->isVisible());
    // The moveToItems table is indexed by category, and each action's data holds the category
    // number, so the two must agree.
    EXPECT_EQ(main.moveToItems[itBattleCharSet]->objectName(), "MIBattleCharset");
    EXPECT_EQ(main.moveToItems[itSystem2]->data().toInt(), int(itSystem2));
    EXPECT_EQ(main.SystemPopup->actions().back(), main.MIAbout);
    EXPECT_EQ(main.MIAbout->text(), "About Pelmora...");
}

TEST_F(Shell, AboutOpensModallyCentredOnTheMainWindow) {
    // The queued function fills these by reference while trigger() runs further down, so it has to
    // be queued before that call.
    QPoint centreWhenShown;
    QWidget* focused = nullptr;
    dialogs.dialogAnswers.push_back([&](QDialog& dialog) {
        // Read before show(), so this is the position the program chose, not one a window manager
        // gave the dialog.
        centreWhenShown = dialog.frameGeometry().center();
        dialog.show();
        dialog.activateWindow();
        // focusWidget() returns null while no window of the application is active, hence the wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        focused = QApplication::focusWidget();
        dialog.hide();
        return true;
    });
    main.move(100, 50);
    main.MIAbout->trigger();
    ASSERT_EQ(dialogs.dialogsShown.size(), 1u);
    EXPECT_EQ(dialogs.dialogsShown[0], AboutForm);
    // Centres are whole pixels, so halving odd sizes can put each axis off by one; the sum of both
    // may reach 2.
    EXPECT_LE((centreWhenShown - main.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(focused, AboutForm->CloseBtn) << "the window opens on Close";
    EXPECT_TRUE(AboutForm->OthersLbl->text().startsWith("Used libraries:\nQt "));
    EXPECT_TRUE(AboutForm->OthersLbl->text().contains("libpng 1."));
    EXPECT_TRUE(AboutForm->OthersLbl->text().contains("zlib 1."));
    EXPECT_TRUE(AboutForm->OthersLbl->text().contains("libdeflate 1."));
    EXPECT_EQ(AboutForm->VersionLbl->text(),
              QStringLiteral("Version ") + QString::fromUtf8(kProgramVersion));
    // The dialog is hidden again by now, so isVisible() would be false; isVisibleTo() asks whether
    // the label would show along with its window.
    EXPECT_TRUE(AboutForm->VersionLbl->isVisibleTo(AboutForm));
}

// No caption of the About window covers another, and each fits its place.
TEST_F(Shell, AboutCaptionsShareNoPixels) {
    // Direct children only, because their geometries share the window's coordinates; a nested
    // widget is placed relative to its own parent.
    const QList<QWidget*> parts = AboutForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(parts.size(), 5);
    for (QWidget* a : parts) {
        for (QWidget* b : parts) {
            // A rectangle intersects itself, so the pair of a part with itself is let through.
            EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " and " << b->objectName().toStdString();
        }
    }
    for (QLabel* label : {AboutForm->NameLbl, AboutForm->CopyLbl, AboutForm->VersionLbl}) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
}

TEST_F(Shell, EscapingExceptionReachesTheErrorBoxAndTheProgramGoesOn) {
    // Owned by the main window as its child, so the test does not delete it.
    auto* thrower = new QPushButton(QStringLiteral("boom"), &main);
    thrower->setGeometry(300, 392, 60, 25);
    thrower->show();
    int clicks = 0;
    QObject::connect(thrower, &QPushButton::clicked, [&] {
        ++clicks;
        throw ERM2kInvalidPath("Directory does not contain an RM2k project");
    });
    // In the running event loop, as in the program: after both errors the loop must still
    // answer the user (F1 opens the About window) and end only when told to.
    QTimer::singleShot(0, &main, [&] {
        QTest::mouseClick(thrower, Qt::LeftButton);
        QTest::mouseClick(thrower, Qt::LeftButton);
        // Queued from inside the first timer's function, so it runs only if the event loop is
        // still turning after both exceptions.
        QTimer::singleShot(0, &main, [&] {
            QTest::keyClick(&main, Qt::Key_F1);
            // A code other than the usual 0 shows that the loop ended through this call and not
            // for another reason.
            QCoreApplication::exit(7);
        });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, "error");
    EXPECT_EQ(dialogs.messages[0].caption, "Pelmora 2000");
    EXPECT_EQ(dialogs.messages[0].text, "Directory does not contain an RM2k project.");
    EXPECT_EQ(dialogs.dialogsShown, std::vector<QDialog*>{AboutForm});
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.CountItems(itUncategorized), 0);
}
