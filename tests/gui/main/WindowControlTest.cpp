// The main window's controls under real use: stopping a bulk operation, closing the
// window meanwhile, drops that offer Move, and toggles that come from no mouse.
#include "gui/main/AddModeUnit.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/main/ProgressUnit.h"
#include "support/ImageFiles.h"
#include "support/ProgramWindows.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

// Runs real bulk operations in the main window and steps in from the progress bar's own signal, so
// that a click or a close arrives while the operation is still on the stack. The fixture makes the
// bitmaps and hooks the bar; each test then compares the category counts with the step at which it
// stepped in. The progress window and its bar are shared, so a hook stays connected after the run
// that used it. Drops and the accessibility toggle are sent straight to the widgets, without a
// drag or a mouse.
class WindowControlTest : public test::ProgramWindows {
protected:
    void SetUp() override { showMainWindow(); }

    // `count` files of a size that no category takes, named a0.bmp, a1.bmp, ...
    QStringList images(int count, const std::string& prefix = "a") {
        // The names depend only on prefix and index, so a second batch with the same prefix would
        // overwrite the first one's files and hand over the same paths. A test that adds twice
        // passes a new prefix.
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const auto path = dir / (prefix + std::to_string(i) + ".bmp");
            test::writeBmp(path, 100, 100);
            files.append(QString::fromStdString(path.string()));
        }
        return files;
    }
    // Runs `act` once, when the progress bar reaches `step`.
    void atStep(int step, std::function<void()> act) {
        QObject::connect(ProgressForm->Bar, &QProgressBar::valueChanged, ProgressForm,
                         [step, act = std::move(act), done = false](int value) mutable {
                             // The flag is set before the call because `act` may let the bar
                             // change again. It also stays set afterwards, so a later operation
                             // that passes the same step is left alone.
                             if (value == step && !done) {
                                 done = true;
                                 act();
                             }
                         });
    }
};

TEST_F(WindowControlTest, CancelStopsAddingAfterTheFileInHandAndKeepsWhatWasAdded) {
    atStep(3, [] { QTest::mouseClick(ProgressForm->CancelBtn, Qt::LeftButton); });
    main.AddItems(images(10), 0);
    EXPECT_EQ(main.CountItems(itUncategorized), 3);
    EXPECT_FALSE(ProgressForm->isVisible());
    EXPECT_TRUE(main.isEnabled());

    // The next operation starts afresh.
    main.AddItems(images(5, "b"), 0);
    // 3 kept from the first run and 5 new ones. The spent hook does not cancel this run when the
    // bar passes 3 again.
    EXPECT_EQ(main.CountItems(itUncategorized), 8);
}

TEST_F(WindowControlTest, ClosingTheProgressWindowMeansCancelAndLeavesTheRestSelected) {
    main.AddItems(images(6), 0);
    main.list(itUncategorized)->selectAll();
    atStep(2, [] { ProgressForm->close(); });
    main.catalogue().moveSelected(itUncategorized, itPicture);
    EXPECT_EQ(main.CountItems(itPicture), 2);
    EXPECT_EQ(main.CountItems(itUncategorized), 4);
    EXPECT_EQ(main.list(itUncategorized)->selectedItems().size(), 4);
    EXPECT_FALSE(ProgressForm->isVisible());
}

TEST_F(WindowControlTest, ClosingTheMainWindowDuringAnOperationAsksAndStopsFirst) {
    struct Case {
        bool yes;
        int added;
        bool visibleAfter;
    };
    // The refused close comes first: the accepted one leaves the window closed, and nothing here
    // shows it again.
    for (const Case c : {Case{false, 8, true}, Case{true, 3, false}}) {
        SCOPED_TRACE(c.yes ? "stop and close" : "go on");
        dialogs.yesNoAnswers = {c.yes};
        dialogs.messages.clear();
        bool closedDuringTheRun = false;
        atStep(3, [&] {
            main.close();
            closedDuringTheRun = !main.isVisible();
        });
        // The catalogue keeps the files of the earlier pass: the second pass starts at 8 and
        // should end at 11, which is 3 added.
        const int before = main.CountItems(itUncategorized);
        main.AddItems(images(8, c.yes ? "y" : "n"), 0);
        QTest::qWait(20); // the deferred close
        EXPECT_FALSE(closedDuringTheRun) << "never while the operation runs";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, "question");
        EXPECT_EQ(dialogs.messages[0].caption, kConfirmationCaption);
        EXPECT_EQ(main.CountItems(itUncategorized) - before, c.added);
        EXPECT_EQ(main.isVisible(), c.visibleAfter);
        // The hook refers to a local of this pass, so it must be gone before the next pass starts.
        QObject::disconnect(ProgressForm->Bar, nullptr, ProgressForm, nullptr);
    }
}

TEST_F(WindowControlTest, DropsAreAcceptedAsCopyOnEveryTargetAndRefusedWithoutCopy) {
    const QStringList files = images(1);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(files[0])});
    const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
    for (QWidget* target : std::initializer_list<QWidget*>{
             &main, main.list(itUncategorized)->viewport(), main.list(itPicture)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        // Shift held: the file manager proposes Move.
        QDragEnterEvent enter(QPoint(5, 5), copyOrMove, &data, Qt::LeftButton, Qt::ShiftModifier);
        // Makes sure that the event really proposes Move; otherwise the Copy expected below could
        // be just the untouched proposal.
        ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        // The receiver has to change the action itself: a source that is told Move may delete the
        // user's original file.
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(5, 5), copyOrMove, &data, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);

        QDropEvent moveOnly(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &moveOnly);
        EXPECT_FALSE(moveOnly.isAccepted());
    }
    EXPECT_EQ(main.CountItems(itUncategorized), 1) << "one file, however often dropped";
}

TEST_F(WindowControlTest, AnAccessibilityToggleOfThe2003BoxActsAsAClick) {
    // 192x512 fits no category until the 2003 box is ticked, so the file's category shows whether
    // the toggle ran the click's work.
    test::writeBmp(dir / "weapon.bmp", 192, 512);
    main.AddItems({QString::fromStdString((dir / "weapon.bmp").string())}, 0);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(main.Maker2k3ChBx);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->actionInterface(), nullptr);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    ASSERT_TRUE(box->actionInterface()->actionNames().contains(toggle));

    box->actionInterface()->doAction(toggle);
    EXPECT_TRUE(main.Maker2k3ChBx->isChecked());
    EXPECT_EQ(main.width(), TPelmoraForm::kClientWidth2003);
    EXPECT_EQ(main.CountItems(itBattleWeapon), 1);
    EXPECT_EQ(main.CountItems(itUncategorized), 0);

    // Toggling back has to undo both effects: the width returns and the file goes back to
    // Uncategorized.
    box->actionInterface()->doAction(toggle);
    EXPECT_EQ(main.width(), TPelmoraForm::kClientWidth2000);
    EXPECT_EQ(main.CountItems(itBattleWeapon), 0);
    EXPECT_EQ(main.CountItems(itUncategorized), 1);
}

TEST_F(WindowControlTest, TheAddFilesDialogOpensWithTheFocusOnItsButton) {
    AddModeForm->show();
    // `focusWidget()` names the child that gets the focus once the window is active, so the check
    // does not depend on the window system activating it.
    EXPECT_EQ(AddModeForm->focusWidget(), AddModeForm->AddBtn);
    AddModeForm->hide();
}

} // namespace
