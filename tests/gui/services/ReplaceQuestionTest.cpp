// The question before an import replaces files of the project, shown for real offscreen and
// answered from the keyboard and the mouse.
#include "gui/services/ReplaceQuestion.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace pelmora;

namespace {

const QStringList kFiles = {QStringLiteral("CharSet/Actor1.png"),
                            QStringLiteral("System/System.png")};

void showActive(ReplaceQuestion& question) {
    question.show();
    question.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
}

} // namespace

// The count, the names, Keep as the default, a name for every control on the accessibility
// bus, and Tab from the list through the buttons in the order of the layout.
TEST(ReplaceQuestion, ListsTheFilesAndNamesEveryControl) {
    ReplaceQuestion question(nullptr, kFiles);
    showActive(question);
    EXPECT_EQ(question.CountLbl->text(), "2 files of the project would be replaced:");
    QStringList listed;
    for (int row = 0; row < question.FilesList->count(); ++row) {
        listed.append(question.FilesList->item(row)->text());
    }
    EXPECT_EQ(listed, kFiles);
    EXPECT_TRUE(question.KeepBtn->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), question.FilesList);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(question.FilesList);
    EXPECT_EQ(list->text(QAccessible::Name), "Files that would be replaced");
    EXPECT_EQ(list->text(QAccessible::Description), question.CountLbl->text());
    const std::vector<QWidget*> order = {question.FilesList, question.ReplaceBtn, question.KeepBtn,
                                         question.CancelBtn};
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        EXPECT_FALSE(
            QAccessible::queryAccessibleInterface(order[i])->text(QAccessible::Name).isEmpty());
    }
    EXPECT_EQ(ReplaceQuestion(nullptr, {QStringLiteral("a.png")}).CountLbl->text(),
              "1 file of the project would be replaced:");
}

// Enter takes the default, Escape and the close box cancel, each button and its mnemonic
// give its answer.
TEST(ReplaceQuestion, EachWayOfAnswering) {
    struct Way {
        const char* name;
        std::function<void(ReplaceQuestion&)> act;
        ReplaceAnswer answer;
    };
    const Way ways[] = {
        {"Enter", [](ReplaceQuestion& q) { QTest::keyClick(q.FilesList, Qt::Key_Return); },
         ReplaceAnswer::keep},
        {"Escape", [](ReplaceQuestion& q) { QTest::keyClick(q.FilesList, Qt::Key_Escape); },
         ReplaceAnswer::cancel},
        {"close box", [](ReplaceQuestion& q) { q.close(); }, ReplaceAnswer::cancel},
        {"Replace", [](ReplaceQuestion& q) { QTest::mouseClick(q.ReplaceBtn, Qt::LeftButton); },
         ReplaceAnswer::replace},
        {"Alt+R", [](ReplaceQuestion& q) { QTest::keyClick(&q, Qt::Key_R, Qt::AltModifier); },
         ReplaceAnswer::replace},
        {"Alt+K", [](ReplaceQuestion& q) { QTest::keyClick(&q, Qt::Key_K, Qt::AltModifier); },
         ReplaceAnswer::keep},
        {"Cancel", [](ReplaceQuestion& q) { QTest::mouseClick(q.CancelBtn, Qt::LeftButton); },
         ReplaceAnswer::cancel},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ReplaceQuestion question(nullptr, kFiles);
        showActive(question);
        way.act(question);
        // A mnemonic clicks its button the way a click looks, a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !question.isVisible(); }, 600000));
        EXPECT_EQ(question.answer(), way.answer);
    }
}

TEST(ReplaceQuestion, ALongListScrollsInsideTheScreen) {
    QStringList files;
    for (int i = 0; i < 500; ++i) {
        files.append(QStringLiteral("Picture/p%1.png").arg(i));
    }
    ReplaceQuestion question(nullptr, files);
    showActive(question);
    EXPECT_EQ(question.CountLbl->text(), "500 files of the project would be replaced:");
    EXPECT_GT(question.FilesList->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(question.frameGeometry().height(), question.screen()->availableGeometry().height());
}
