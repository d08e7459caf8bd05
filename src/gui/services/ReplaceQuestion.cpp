/*
 * Builds a modal-style question listing the files that would be replaced and records which button
 * answered it. The constructor wires the widgets; Replace and Keep store their answer and accept,
 * while Cancel merely rejects. Since `answer_` starts as cancel, closing the dialog by any
 * rejecting route leaves that value in place for the caller.
 */
#include "gui/services/ReplaceQuestion.h"

#include "gui/services/NamedWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelmora {

namespace {

QString countText(qsizetype count) {
    return count == 1 ? QStringLiteral("1 file of the project would be replaced:")
                      : QStringLiteral("%1 files of the project would be replaced:").arg(count);
}

} // namespace

ReplaceQuestion::ReplaceQuestion(QWidget* parent, const QStringList& files)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ReplaceQuestion"));
    setWindowTitle(QStringLiteral("Replace files of the project?"));

    CountLbl = named(new QLabel(countText(files.size()), this), "CountLbl");
    FilesList = named(new QListWidget(this), "FilesList");
    FilesList->addItems(files);
    FilesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FilesList->setAccessibleName(QStringLiteral("Files that would be replaced"));
    FilesList->setAccessibleDescription(CountLbl->text());
    // Gives keyboard users a starting row; with an empty list there is no row 0 and nothing
    // becomes current.
    FilesList->setCurrentRow(0);
    CountLbl->setBuddy(FilesList);

    // In the order of the layout, which is the tab order.
    ReplaceBtn = answerButton(QStringLiteral("&Replace (the earlier files go to the trash)"),
                              "ReplaceBtn", ReplaceAnswer::replace);
    KeepBtn =
        answerButton(QStringLiteral("&Keep the project's files"), "KeepBtn", ReplaceAnswer::keep);
    CancelBtn = named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    // Needs no stored answer: `answer_` still holds its initial cancel.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    KeepBtn->setDefault(true); // the safe answer

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ReplaceBtn);
    buttons->addWidget(KeepBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CountLbl);
    layout->addWidget(FilesList);
    layout->addLayout(buttons);
    // The list takes the keyboard first, so a long list can be scrolled at once while Keep stays
    // the default button.
    FilesList->setFocus(Qt::OtherFocusReason);
}

// Creates a button that closes the dialog with `answer`. The lambda stores the answer before
// accept(), so code that runs once the dialog finishes already reads the right value.
QPushButton* ReplaceQuestion::answerButton(const QString& caption, const char* name,
                                           ReplaceAnswer answer) {
    auto* button = named(new QPushButton(caption, this), name);
    connect(button, &QPushButton::clicked, this, [this, answer] {
        answer_ = answer;
        accept();
    });
    return button;
}

} // namespace pelmora
