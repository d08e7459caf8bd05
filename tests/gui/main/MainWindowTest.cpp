/*
 * Drives the main window the way a user does, with clicks, keys, drops and menu actions, and
 * checks which list box the files land in, what the windows show and where the controls stand. The
 * fixture shows the window before a test and afterwards compares the list boxes with the stored
 * paths, so a test of focus or painting also checks the catalogue. Dialogs are scripted: answers
 * are queued before the action that opens them, and messages are collected for checking.
 * AddModeForm and ProgressForm are reached as globals, so tests that untick the error box tick it
 * again. The last test needs no main window and exercises the open dialog alone.
 */
#include "app/WindowSet.h"
#include "catalogue/CategoryChoice.h"
#include "gui/main/AddModeUnit.h"
#include "gui/main/PelmoraUnit.h"
#include "gui/main/ProgressUnit.h"
#include "gui/preview/PreviewUnit.h"
#include "gui/services/OpenPictureDialog.h"
#include "support/ImageFiles.h"
#include "support/PaintCounter.h"
#include "support/ProgramWindows.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace pelmora;
using pelmora::test::TempDir;

namespace {

class MainWindowTest : public test::ProgramWindows {
protected:
    void SetUp() override { showMainWindow(); }
    // Googletest runs this even after a failed ASSERT or an exception caught in the body, so the
    // lists must agree with the catalogue after an interrupted run as well.
    void TearDown() override { expectListsShowTheCatalogue(); }

    // Writes a real bitmap of the given size into the test's directory and returns its full path.
    // Calling it twice with one name yields the same path, so loops number their names to avoid
    // making duplicates.
    QString image(const QString& name, int width, int height) {
        test::writeBmp(dir / name.toStdString(), width, height);
        return QString::fromStdString((dir / name.toStdString()).string());
    }
    // Returns the texts in row order, so comparing the result with a list checks order and count
    // as well as names.
    QStringList shown(TImgType t) const {
        QStringList names;
        for (int i = 0; i < main.list(t)->count(); ++i) {
            names.append(main.list(t)->item(i)->text());
        }
        return names;
    }
    // Every list box shows the file names of its path list, in order.
    void expectListsShowTheCatalogue() const {
        for (int t = kFirstImgType; t <= kLastImgType; ++t) {
            QStringList expected;
            for (int i = 0; i < main.CountItems(TImgType(t)); ++i) {
                // The text after the last slash is the file name: a path ending in "/x/a.bmp"
                // gives "a.bmp". The box must hold exactly these names, one row per stored path.
                expected.append(main.GetItem(TImgType(t), i).section(QLatin1Char('/'), -1));
            }
            EXPECT_EQ(shown(TImgType(t)), expected) << "category " << t;
        }
        // Whatever the test did, the main window must be usable again and the progress window
        // gone.
        EXPECT_TRUE(main.isEnabled());
        EXPECT_FALSE(ProgressForm->isVisible());
    }
    // Answers the add-files dialog after checking the state of its sort box.
    void answerAddMode(bool sortEnabled) {
        // Only queues the answer; the checks run later, when the dialog is shown. That is why
        // sortEnabled is captured by value: the parameter no longer exists by then. It must be
        // called before the action that opens the dialog.
        dialogs.dialogAnswers.push_back([sortEnabled](QDialog& dialog) {
            EXPECT_EQ(&dialog, AddModeForm);
            EXPECT_EQ(AddModeForm->AutoSortChBx->isEnabled(), sortEnabled);
            return true;
        });
    }
    void select(TImgType t, std::initializer_list<int> rows) {
        // Clearing first makes the selection exactly the given rows, whatever an earlier step left
        // selected.
        main.list(t)->clearSelection();
        for (int row : rows) {
            main.list(t)->item(row)->setSelected(true);
        }
    }
    // Imitates files dropped from a file manager by sending the two events directly. The enter
    // event has to come first and be accepted, because Qt hands a drop to the widget that accepted
    // the enter. The mime data can live on the stack since sendEvent returns only after the event
    // is handled.
    void drop(QWidget* onto, const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : files) {
            urls.append(QUrl::fromLocalFile(f));
        }
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(onto, &dropped);
    }
    // Builds the expected message by putting the file name where the printf-style format has its
    // %s.
    QString errorText(const char* format, const QString& name) {
        return QString::fromLatin1(format).replace(QStringLiteral("%s"), name);
    }
};

TEST_F(MainWindowTest, AddButtonSortsBySizeWithTheFullPathAndSizeAsTooltip) {
    const QString hero = image("hero.bmp", 288, 256);
    // One file of each kind: 288 × 256 is a CharSet size, while 100 × 100 sorts nowhere and stays
    // in Uncategorized.
    dialogs.fileAnswers.push_back(QStringList{hero, image("small.bmp", 100, 100)});
    answerAddMode(true);
    QTest::mouseClick(main.AddBtn, Qt::LeftButton);
    EXPECT_EQ(shown(itCharSet), QStringList{"hero.bmp"});
    EXPECT_EQ(shown(itUncategorized), QStringList{"small.bmp"});
    EXPECT_EQ(main.list(itCharSet)->item(0)->toolTip(), hero + "\n288 × 256 pixels");
    EXPECT_TRUE(dialogs.messages.empty());
    // The bar counts files, so two files end at 2.
    EXPECT_EQ(ProgressForm->Bar->value(), 2);

    // Cancelling the open dialog changes nothing and shows no further window.
    dialogs.dialogsShown.clear();
    // The single queued file answer is used up, so this click gets no files. The record of shown
    // dialogs was cleared just before, so that the windows of the first click don't count.
    main.AddBtnClick();
    EXPECT_TRUE(dialogs.dialogsShown.empty());
}

TEST_F(MainWindowTest, PopupAddsIntoItsOwnCategoryWithTheSortBoxGreyedUntilTheNextAdd) {
    // Stands in for opening the popup on the Battle list: the menu action adds into whichever list
    // was set as the target, so this has to come before the trigger.
    main.setPopupTarget(main.list(itBattle));
    dialogs.fileAnswers.push_back(
        QStringList{image("small.bmp", 100, 100), image("arrow.bmp", 480, 192)});
    answerAddMode(false);
    main.MIAddImages->trigger();
    // With sorting off, a file must fit the chosen category: 480 × 192 is accepted as Battle, 100
    // × 100 is refused with a message and is not put into another list instead.
    EXPECT_EQ(shown(itBattle), QStringList{"arrow.bmp"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Fehler");
    EXPECT_EQ(dialogs.messages[0].text, errorText(kInvalidSizeMessage, "small.bmp"));
    EXPECT_TRUE(AddModeForm->AutoSortChBx->isChecked()) << "greyed, tick kept";

    // A drop still sorts by the greyed box's tick.
    drop(&main, {image("hero.bmp", 288, 256)});
    // No add-files dialog is answered for a drop, so the box keeps the disabled state from the
    // popup, yet its tick still sends 288 × 256 to CharSet.
    EXPECT_EQ(shown(itCharSet), QStringList{"hero.bmp"});
    EXPECT_FALSE(AddModeForm->AutoSortChBx->isEnabled());
}

// Adding into Uncategorized from its own popup or by a double-click sorts like the button.
TEST_F(MainWindowTest, AddingIntoUncategorizedSortsWhenTheBoxIsTicked) {
    QListWidget* uncategorized = main.list(itUncategorized);
    const std::function<void()> ways[] = {
        [&] {
            main.setPopupTarget(uncategorized);
            main.MIAddImages->trigger();
        },
        [&] { QTest::mouseDClick(uncategorized->viewport(), Qt::LeftButton, {}, QPoint(20, 20)); },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        // The names differ per pass (hero0.bmp, hero1.bmp), so the second file is not a duplicate
        // of the first. The first is still in CharSet by then, hence the check with contains
        // instead of equality.
        const QString name = QStringLiteral("hero%1.bmp").arg(way);
        dialogs.fileAnswers.push_back(QStringList{image(name, 288, 256)});
        answerAddMode(true);
        AddModeForm->AutoSortChBx->setChecked(true);
        ways[way]();
        EXPECT_TRUE(shown(itCharSet).contains(name)) << "way " << way;
    }
    EXPECT_EQ(uncategorized->count(), 0);
}

// The keyboard goes on at once where the files went: in the list of the first file taken.
TEST_F(MainWindowTest, AddingLeavesTheFocusOnTheListOfTheFirstFileTaken) {
    main.activateWindow();
    // Qt reports a focus widget only while one of the program's windows is active, so without this
    // wait the focus checks below would say nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // Some of the files below are refused on purpose; with errors off, no message interrupts the
    // run.
    AddModeForm->ShowErrorChBx->setChecked(false);
    const struct {
        const char* way;
        std::function<void()> add;
        TImgType focused;
    } cases[] = {
        {"Add files, sorted",
         [&] {
             // big.bmp comes first but is refused, so the first file taken is hero.bmp and the
             // focus belongs on CharSet, not on the list of small.bmp that follows.
             dialogs.fileAnswers.push_back(QStringList{image("big.bmp", 1024, 768),
                                                       image("hero.bmp", 288, 256),
                                                       image("small.bmp", 100, 100)});
             answerAddMode(true);
             QTest::mouseClick(main.AddBtn, Qt::LeftButton);
         },
         itCharSet},
        {"Add image(s) of a list",
         [&] {
             main.setPopupTarget(main.list(itPicture));
             dialogs.fileAnswers.push_back(QStringList{image("picture.bmp", 100, 100)});
             answerAddMode(false);
             main.MIAddImages->trigger();
         },
         itPicture},
        {"a drop",
         [&] {
             // other.bmp is taken first and goes to Uncategorized, so that list gets the focus
             // wherever arrow.bmp ends up.
             drop(&main, {image("other.bmp", 90, 90), image("arrow.bmp", 480, 192)});
         },
         itUncategorized},
    };
    for (const auto& c : cases) {
        c.add();
        // Back from the progress window, as a window manager hands the keyboard back.
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        EXPECT_EQ(QApplication::focusWidget(), main.list(c.focused)) << c.way;
    }
    AddModeForm->ShowErrorChBx->setChecked(true);
    // The key goes to whatever holds the focus, not to a named list, which shows that the user can
    // carry on without a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_NE(main.previewForm(), nullptr);
    EXPECT_TRUE(main.previewForm()->isVisible()) << "Space previews at once";
    main.previewForm()->close();
}

TEST_F(MainWindowTest, QuietAddingSkipsUnsupportedFilesSilentlyAndDuplicatesOnce) {
    AddModeForm->ShowErrorChBx->setChecked(false);
    // Two bytes of text under an image's name: the extension is supported but the content cannot
    // be read as a picture.
    test::writeFileBytes(dir / "notes.png", {'h', 'i'});
    const QString notes = QString::fromStdString((dir / "notes.png").string());
    const QString small = image("small.bmp", 100, 100);
    // Covers three reasons to skip in one run: unreadable content, an unsupported size and a path
    // already added. The bad file stands first, so the run must go on past it to reach small.bmp.
    main.AddItems({notes, small, image("huge.bmp", 1024, 768), small}, 0);
    EXPECT_EQ(shown(itUncategorized), QStringList{"small.bmp"});
    EXPECT_TRUE(dialogs.messages.empty());
    AddModeForm->ShowErrorChBx->setChecked(true);
}

TEST_F(MainWindowTest, DroppedFilesAreAddedInTheOrderDeliveredOnAnyPartOfTheWindow) {
    const QString c = image("c.bmp", 10, 10), a = image("a.bmp", 10, 10),
                  b = image("b.bmp", 10, 10);
    // Three kinds of target: the window itself, the viewport inside a list and a group box. c.bmp
    // before a.bmp shows that names are not sorted, and the files go to Uncategorized even when
    // dropped on the Title list.
    drop(&main, {c, a});
    drop(main.list(itTitle)->viewport(), {b});
    drop(main.group(itMonster), {image("d.bmp", 10, 10)});
    EXPECT_EQ(shown(itUncategorized), (QStringList{"c.bmp", "a.bmp", "b.bmp", "d.bmp"}));
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectionButNotWithAModifier) {
    main.AddItems({image("a.bmp", 10, 10), image("b.bmp", 10, 10), image("c.bmp", 10, 10)}, 0);
    QListWidget* list = main.list(itUncategorized);
    select(itUncategorized, {0, 1});
    // The selection stays in place through these presses, so the plain Delete afterwards acts on
    // the same two rows.
    for (const Qt::KeyboardModifier held :
         {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
        QTest::keyClick(list, Qt::Key_Delete, held);
        EXPECT_EQ(list->count(), 3) << "with modifier " << held;
    }
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(shown(itUncategorized), QStringList{"c.bmp"});
    // Pressing Delete also makes the list it was pressed in the popup target.
    EXPECT_EQ(main.popupTarget(), list);
}

TEST_F(MainWindowTest, MoveToTakesNeighboursAndTheOneApart) {
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files.append(image(QStringLiteral("f%1.bmp").arg(i), 100, 100));
    }
    main.AddItems(files, 0);
    // Neighbouring rows catch a move that loses track of shifting indices: once row 1 (f2) is
    // taken out, f3 slides into row 1 and row 2 holds f4. The result must still be f2, f3 and f5,
    // in their old order.
    select(itUncategorized, {1, 2, 4});
    main.setPopupTarget(main.list(itUncategorized));
    main.moveToItems[itPicture]->trigger();
    EXPECT_EQ(shown(itPicture), (QStringList{"f2.bmp", "f3.bmp", "f5.bmp"}));
    EXPECT_EQ(shown(itUncategorized), (QStringList{"f1.bmp", "f4.bmp"}));
    // The bar's range is the number of selected entries, 3, not the 5 in the list.
    EXPECT_EQ(ProgressForm->Bar->maximum(), 3);
    EXPECT_EQ(ProgressForm->Bar->value(), 3);
    EXPECT_EQ(ProgressForm->windowTitle(), "Moving files between categories ...");

    // An ill-sized entry stays where it was, selected, after its message.
    select(itUncategorized, {0});
    // The first argument is the list dropped on, the second the list dragged from. f1.bmp is 100 ×
    // 100, which CharSet does not take.
    main.ListDragDrop(main.list(itCharSet), main.list(itUncategorized));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, errorText(kInvalidSizeMessage, "f1.bmp"));
    EXPECT_TRUE(main.list(itUncategorized)->item(0)->isSelected());
    // A list refuses entries dragged from itself and accepts them from another list.
    EXPECT_FALSE(main.ListDragOver(main.list(itPicture), main.list(itPicture)));
    EXPECT_TRUE(main.ListDragOver(main.list(itPicture), main.list(itUncategorized)));
}

// One column more at the right, at the height the user gave the window, as far as the screen
// has room; and back to the width it had.
TEST_F(MainWindowTest, The2003SwitchWidensTheWindowByAColumnAtTheHeightGiven) {
    const QRect screen = main.screen()->availableGeometry();
    // The width the window's borders add, needed because the screen limit applies to the framed
    // window while width() and resize() measure the client area.
    const int frame = main.frameGeometry().width() - main.width();
    // The first width normally leaves room for a whole column; the second leaves only 100 pixels,
    // less than the 144 needed, so widening has to stop at the screen's edge.
    for (const int width : {620, screen.width() - frame - 100}) {
        SCOPED_TRACE(width);
        main.resize(width, 480);
        main.Maker2k3ChBx->setChecked(true);
        // A column takes 144 pixels, a group of 137 and a gap of 7. Without borders on a 1920
        // pixel screen, 1820 would become 1964 and is held to 1920.
        const int widened = std::min(width + 144, screen.width() - frame);
        EXPECT_EQ(main.size(), QSize(widened, 480));
        EXPECT_TRUE(screen.contains(main.frameGeometry()));
        // QRect's right and bottom are the last pixels inside, so a margin of 8 gives width - 9,
        // and the 40 pixels kept below the groups give height - 41.
        EXPECT_EQ(main.group(itSystem2)->geometry().bottomRight(), QPoint(widened - 9, 480 - 41));
        EXPECT_LT(main.group(itTitle)->geometry().right(), main.group(itSystem2)->x());
        main.Maker2k3ChBx->setChecked(false);
        // The old width must come back exactly, also after the limited case: having grown by 100,
        // the window may not shrink by 144.
        EXPECT_EQ(main.size(), QSize(width, 480));
        EXPECT_EQ(main.group(itTitle)->geometry().right(), width - 9);
    }
}

TEST_F(MainWindowTest, The2003SwitchShowsTheFifthColumnAndResortsBothWays) {
    // 640 × 640 is a size only the 2003 categories take, so b2.bmp waits in Uncategorized until
    // the switch is on; 320 × 240 stays there in both modes.
    main.AddItems({image("b2.bmp", 640, 640), image("frame.bmp", 320, 240)}, 0);
    // Clicks near the left end, on the indicator, because a check box reacts to its indicator and
    // label and not to the whole width of the widget.
    QTest::mouseClick(main.Maker2k3ChBx, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(main.width(), TPelmoraForm::kClientWidth2003);
    // At the opening width of 585 the button stands at 585 - 161 = 424; it moves right by the
    // column's 144 pixels.
    EXPECT_EQ(main.AddBtn->x(), 424 + 144);
    EXPECT_TRUE(main.group(itBattle2)->isVisible());
    EXPECT_TRUE(main.MIM->isVisible());
    EXPECT_TRUE(main.moveToItems[itSystem2]->isVisible());
    EXPECT_EQ(shown(itBattle2), QStringList{"b2.bmp"});
    EXPECT_EQ(shown(itUncategorized), QStringList{"frame.bmp"});
    EXPECT_TRUE(dialogs.messages.empty());

    // Double-clicking a list adds into it, with the sort box greyed.
    dialogs.fileAnswers.push_back(
        QStringList{image("weapon.bmp", 192, 512), image("other.bmp", 100, 100)});
    answerAddMode(false);
    // other.bmp has no weapon size and is skipped; with errors off it brings up no message.
    AddModeForm->ShowErrorChBx->setChecked(false);
    QListWidget* weapons = main.list(itBattleWeapon);
    QTest::mouseDClick(weapons->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    AddModeForm->ShowErrorChBx->setChecked(true);
    EXPECT_EQ(shown(itBattleWeapon), QStringList{"weapon.bmp"});

    QTest::mouseClick(main.Maker2k3ChBx, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(main.width(), TPelmoraForm::kClientWidth2000);
    EXPECT_FALSE(main.group(itBattle2)->isVisible());
    EXPECT_FALSE(main.moveToItems[itBattle2]->isVisible());
    // Files from the hidden categories return to Uncategorized behind what is already there:
    // b2.bmp from Battle2, then weapon.bmp from BattleWeapon.
    EXPECT_EQ(shown(itUncategorized), (QStringList{"frame.bmp", "b2.bmp", "weapon.bmp"}));
}

TEST_F(MainWindowTest, AnErrorInTheMiddleLeavesTheWindowEnabledAndEarlierFilesAdded) {
    bool progressShownDuringTheRun = false;
    // The message about big.bmp is the hook into the middle of the run: it records the state of
    // the windows and then throws. It relies on the error box being ticked, since a quiet run
    // shows no message and would never get here.
    dialogs.onMessage = [&](const test::ScriptedDialogs::Message&) {
        progressShownDuringTheRun = ProgressForm->isVisible() && !main.isEnabled();
        throw std::runtime_error("out of luck");
    };
    const QStringList files = {image("a.bmp", 10, 10), image("big.bmp", 1024, 768),
                               image("c.bmp", 10, 10)};
    EXPECT_THROW(main.AddItems(files, 0), std::runtime_error);
    EXPECT_TRUE(progressShownDuringTheRun);
    // a.bmp was added before the exception and stays; c.bmp was never reached.
    EXPECT_EQ(shown(itUncategorized), QStringList{"a.bmp"});
    // Painting of the list is held back during a run, and the exception must not leave it switched
    // off. That the main window is enabled again is checked in TearDown.
    EXPECT_TRUE(main.list(itUncategorized)->updatesEnabled());
}

TEST_F(MainWindowTest, BulkAddingMovesTheBarAndRepaintsTheListOnlyAtTheEnd) {
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files.append(image(QStringLiteral("f%1.bmp").arg(i), 10, 10));
    }
    // Lets paints left over from showing the window finish before the counter is installed, so
    // they are not counted as part of the run.
    QTest::qWait(50);
    test::PaintCounter counter;
    main.list(itUncategorized)->viewport()->installEventFilter(&counter);
    int paintsWhileAdding = 0, steps = 0;
    QStringList said; // the line above the bar as each file is done
    QObject::connect(ProgressForm->Bar, &QProgressBar::valueChanged, [&](int value) {
        steps += value > 0;
        // Overwritten at each step, so what remains is the paint count at the moment the last file
        // was done. The reset to 0 is not counted as a step.
        paintsWhileAdding = counter.paints;
        said.append(ProgressForm->FileLbl->text());
    });
    main.AddItems(files, 0);
    QTest::qWait(50);
    EXPECT_EQ(steps, 40);
    ASSERT_EQ(said.size(), 41); // reset to 0, then each file
    EXPECT_EQ(said[1], "1 of 40: f0.bmp");
    EXPECT_EQ(said[40], "40 of 40: f39.bmp");
    // At most the greyed look of the disabled window, not one repaint per file.
    EXPECT_LE(paintsWhileAdding, 1);
    // The wait after the run lets the postponed repaint happen: the count must rise once the files
    // are in, or the list would still show its old content.
    EXPECT_GT(counter.paints, paintsWhileAdding);
    EXPECT_EQ(main.list(itUncategorized)->count(), 40);
}

// Each list has one border, its own: the group box around it draws only its caption. Every
// list shows a long name the same way, its middle elided, with no sideways scrolling.
TEST_F(MainWindowTest, ListsHaveOneBorderAndElideLongNames) {
    main.AddItems({image(QStringLiteral("a-rather-long-system-graphic-name-0.bmp"), 160, 80)},
                  itSystem);
    main.show();
    QTest::qWait(20);
    for (int t = kFirstImgType; t <= kLastImgType; ++t) {
        QListWidget* list = main.list(TImgType(t));
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_NE(list->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
        auto* group = qobject_cast<QWidget*>(list->parent());
        // The 2003 groups are hidden here. Their lists still get the property checks above, but
        // there is no visible look to compare.
        if (!group->isVisible()) {
            continue;
        }
        // Beside and below the list, the group shows the window's ground, no frame.
        const QImage look = group->grab().toImage();
        // The bottom left pixel serves as the reference colour. Rows start at the list's top so
        // that the caption is left out, and the columns looked at lie one pixel in from either
        // edge, where a frame line would show.
        const QColor ground = look.pixelColor(0, look.height() - 1);
        for (int y = list->y(); y < look.height(); ++y) {
            ASSERT_EQ(look.pixelColor(1, y), ground) << "left edge, row " << y;
            ASSERT_EQ(look.pixelColor(look.width() - 2, y), ground) << "right edge, row " << y;
        }
    }
    QListWidget* system = main.list(itSystem);
    const QRect row = system->visualItemRect(system->item(0));
    // Guards the test's own premise: a name that fitted the list would prove nothing about long
    // names.
    EXPECT_GT(row.width(), system->viewport()->width()) << "the name is wider than the list";
}

// The lists take the room the user gives the window; the buttons keep to its bottom right.
TEST_F(MainWindowTest, TheWindowGrowsWithItsListsAndCanBeMaximised) {
    EXPECT_TRUE(main.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(main.size(), QSize(585, 425));
    EXPECT_EQ(main.list(itCharSet)->accessibleName(), "CharSet");
    const QSize opening = main.list(itPicture)->size();
    const auto expectBottomRowAtTheCorners = [this] {
        EXPECT_EQ(main.PerformBtn->geometry().bottomRight(),
                  QPoint(main.width() - 9, main.height() - 9));
        // The buttons are equal in size and 80 pixels apart, a width of 73 and a gap of 7.
        EXPECT_EQ(main.AddBtn->geometry().translated(80, 0), main.PerformBtn->geometry());
        EXPECT_EQ(main.Maker2k3ChBx->geometry().bottomLeft(), QPoint(8, main.height() - 9));
    };
    main.resize(760, 560);
    EXPECT_GT(main.list(itPicture)->width(), opening.width());
    EXPECT_GT(main.list(itPicture)->height(), opening.height());
    expectBottomRowAtTheCorners();

    main.showMaximized();
    // The window system may maximise only after showMaximized has returned, so this waits until
    // the size has really changed before measuring.
    ASSERT_TRUE(QTest::qWaitFor([this] { return main.size() != QSize(760, 560); }));
    EXPECT_EQ(main.group(itTitle)->geometry().bottomRight(),
              QPoint(main.width() - 9, main.height() - 41));
    expectBottomRowAtTheCorners();
    main.showNormal();
}

// Smaller than it opens, down to two entries in every list, with the bottom row whole.
TEST_F(MainWindowTest, TheSmallestWindowShowsTwoEntriesPerListAndTheWholeBottomRow) {
    main.Maker2k3ChBx->setChecked(true);
    // Qt holds a resize to the minimum size, so asking for 1 × 1 gives the smallest window allowed
    // with the fifth column on.
    main.resize(1, 1);
    EXPECT_EQ(main.size(), main.minimumSize());
    EXPECT_LT(main.height(), TPelmoraForm::kClientHeight);
    main.AddItems({image("a.bmp", 80, 96), image("b.bmp", 80, 96)}, itSystem2);
    QListWidget* lowest = main.list(itSystem2);
    // Row 1 is the second entry; its last pixel row must lie inside the viewport, so it is visible
    // whole and without scrolling.
    EXPECT_LT(lowest->visualItemRect(lowest->item(1)).bottom(), lowest->viewport()->height());
    // At no less than its size hint, the check box shows its label uncut.
    EXPECT_GE(main.Maker2k3ChBx->width(), main.Maker2k3ChBx->sizeHint().width());
    EXPECT_LT(main.Maker2k3ChBx->geometry().right(), main.AddBtn->x());
    main.Maker2k3ChBx->setChecked(false);
}

TEST(OpenDialog, FilterListAndPreviewOfAnyReadableFormat) {
    TempDir dir;
    const QStringList filters = TPelmoraForm::openDialogFilter().split(";;");
    // The double semicolon is Qt's separator between name filters.
    ASSERT_EQ(filters.size(), 13);
    OpenPictureDialog dialog(nullptr, TPelmoraForm::openDialogFilter(), 0);
    // The dialog shows each description as it stands and filters by the patterns.
    EXPECT_EQ(dialog.selectedNameFilter(),
              "All supported types (*.png, *.gif, *.pcx, *.gif, *.xyz, *.jpg, *.jpeg, *.bmp, "
              "*.ico, *.emf, *.wmf)");
    // The filter carries two bracketed lists: the first is part of the description, the second
    // holds the patterns Qt filters by. They differ: *.cur and *.ani are matched but not named in
    // the description.
    EXPECT_TRUE(filters[0].startsWith(
        "All supported types (*.png, *.gif, *.pcx, *.gif, *.xyz, *.jpg, *.jpeg, *.bmp, *.ico, "
        "*.emf, *.wmf) (*.png *.gif *.pcx *.cur *.gif *.ani *.xyz"));
    EXPECT_TRUE(filters.contains("Icons (*.ico) (*.ico)"));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);

    // An icon is listed, and picked, under the first filter.
    test::writeFileBytes(dir / "a.ico", {});
    test::writeBmp(dir / "b.bmp", 10, 10);
    test::writeFileBytes(dir / "c.txt", {});
    dialog.setDirectory(QString::fromStdString(dir.path().string()));
    QStringList listed;
    for (const QString& pattern :
         dialog.nameFilters().first().section('(', 2).chopped(1).split(' ')) {
        listed += QDir(dialog.directory()).entryList({pattern}, QDir::Files);
    }
    EXPECT_TRUE(listed.contains("a.ico"));
    EXPECT_FALSE(listed.contains("c.txt"));

    test::writeBmp(dir / "wide.bmp", 400, 100);
    dialog.preview(QString::fromStdString((dir / "wide.bmp").string()));
    EXPECT_EQ(dialog.previewSize()->text(), "400 × 100 pixels");
    // The label gives the file's own size while the picture is scaled down to 160 pixels wide.
    EXPECT_EQ(dialog.previewImage()->pixmap().width(), 160);
    test::writeFileBytes(dir / "bad.png", {1, 2, 3});
    // Comes after a good preview on purpose: the earlier picture must be cleared, not left
    // standing beside the "No preview" text.
    dialog.preview(QString::fromStdString((dir / "bad.png").string()));
    EXPECT_TRUE(dialog.previewSize()->text().startsWith("No preview"));
    EXPECT_TRUE(dialog.previewImage()->pixmap().isNull());

    // XYZ is an RPG Maker format that Qt has no reader of its own for, so the preview has to go
    // through the program's own image reading.
    dialog.preview(
        QString::fromStdString(test::sampleFile("rpgmaker/xyz/shallows-room-a.xyz").string()));
    EXPECT_EQ(dialog.previewSize()->text(), "320 × 240 pixels");
}

} // namespace
