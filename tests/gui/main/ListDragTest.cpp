// Entries dragged from one list box onto another with the mouse, as a user does: a real drag
// whose drop event names the list it came from.
#include "gui/main/PelmoraUnit.h"
#include "support/ImageFiles.h"
#include "support/ProgramWindows.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pelmora;

namespace {

class ListDragTest : public test::ProgramWindows {
protected:
    void SetUp() override { showMainWindow(); }

    QStringList shown(TImgType t) const {
        QStringList names;
        for (int i = 0; i < main.list(t)->count(); ++i) {
            names.append(main.list(t)->item(i)->text());
        }
        return names;
    }
    // Presses on the entry `row` of `from`, moves until the drag starts, and releases over
    // `onto` once the drag's own event loop runs.
    void dragWithTheMouse(QListWidget* from, int row, QListWidget* onto) {
        const QPoint press = from->visualItemRect(from->item(row)).center();
        const QPoint release = onto->viewport()->rect().center();
        bool released = false;
        QTimer::singleShot(0, onto, [&] {
            QTest::mouseMove(onto->viewport(), release);
            QTest::mouseMove(onto->viewport(), release + QPoint(1, 1));
            QTest::mouseRelease(onto->viewport(), Qt::LeftButton, {}, release + QPoint(1, 1));
            released = true;
        });
        QTest::mousePress(from->viewport(), Qt::LeftButton, {}, press);
        const int reach = QApplication::startDragDistance() + 10;
        QTest::mouseMove(from->viewport(), press + QPoint(reach, 0));
        QTest::mouseMove(from->viewport(), press + QPoint(2 * reach, 0));
        ASSERT_TRUE(released) << "the drag did not start";
    }
};

TEST_F(ListDragTest, DraggingSelectedNeighboursMovesThemAllToTheListDroppedOn) {
    QStringList files;
    for (int i = 1; i <= 4; ++i) {
        const std::string name = test::numberedName("f", i, ".bmp");
        test::writeBmp(dir / name, 100, 100);
        files.append(QString::fromStdString((dir / name).string()));
    }
    main.AddItems(files, 0);
    QListWidget* from = main.list(itUncategorized);
    from->item(1)->setSelected(true);
    from->item(2)->setSelected(true);
    dragWithTheMouse(from, 1, main.list(itPicture));
    EXPECT_EQ(shown(itPicture), (QStringList{"f2.bmp", "f3.bmp"}));
    EXPECT_EQ(shown(itUncategorized), (QStringList{"f1.bmp", "f4.bmp"}));
    EXPECT_EQ(main.CountItems(itUncategorized), 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
