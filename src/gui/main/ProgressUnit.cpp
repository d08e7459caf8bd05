/*
 * Shows how far a bulk operation has got and records the wish to stop it. An operation calls start
 * once, then showFile for a file in hand, and learns of a cancel from cancelRequested() or the
 * cancelled() signal. Button, Escape and close box all meet in requestCancel, which interrupts
 * nothing itself; advancing Bar and hiding the window are left to the caller.
 */
#include "gui/main/ProgressUnit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace pelmora {

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Importing..."));
    setFixedSize(409, 66);
    FileLbl = new QLabel(this);
    FileLbl->setObjectName(QStringLiteral("FileLbl"));
    FileLbl->setGeometry(8, 6, 393, 17);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setGeometry(8, 33, 310, 25);
    Bar->setMinimum(0);
    Bar->setTextVisible(false);
    Bar->setAccessibleName(QStringLiteral("Progress"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(326, 33, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &TProgressForm::requestCancel);
}

void TProgressForm::start(const QString& caption, int max) {
    // The window can serve one operation after another: a flag left set would stop the new one at
    // once, and requestCancel leaves the button disabled.
    cancelRequested_ = false;
    CancelBtn->setEnabled(true);
    Bar->setMaximum(max);
    Bar->setValue(0);
    FileLbl->clear();
    setWindowTitle(caption);
    show();
}

void TProgressForm::showFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A bar at 2 of 10 gives "3 of 10: "; the cap keeps a full bar at "10 of 10: ".
    const QString count = QStringLiteral("%1 of %2: ")
                              .arg(std::min(Bar->value() + 1, Bar->maximum()))
                              .arg(Bar->maximum());
    // A long name loses its middle; the count and the extension stay.
    const int room = FileLbl->width() - FileLbl->fontMetrics().horizontalAdvance(count);
    FileLbl->setText(count + FileLbl->fontMetrics().elidedText(name, Qt::ElideMiddle, room));
    FileLbl->setToolTip(path);
    FileLbl->setAccessibleName(count + name);
}

void TProgressForm::requestCancel() {
    const bool first = !cancelRequested_;
    // Set before the signal goes out, so that a slot on cancelled() already reads
    // cancelRequested() as true.
    cancelRequested_ = true;
    // Pressed once is enough; the operation ends after the file in hand.
    CancelBtn->setEnabled(false);
    if (first) {
        emit cancelled();
    }
}

// QDialog sends Escape here; its own reject would hide the window, so it is not called.
void TProgressForm::reject() {
    requestCancel();
}

// Window managers draw a close box despite the hints; users mean Cancel by it.
void TProgressForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    requestCancel();
}

} // namespace pelmora
