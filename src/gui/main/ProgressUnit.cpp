#include "gui/main/ProgressUnit.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace pelmora {

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Importing..."));
    setFixedSize(409, 41);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setGeometry(8, 8, 310, 25);
    Bar->setMinimum(0);
    Bar->setTextVisible(false);
    Bar->setAccessibleName(QStringLiteral("Progress"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(326, 8, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &TProgressForm::requestCancel);
}

void TProgressForm::start(const QString& caption, int max) {
    cancelRequested_ = false;
    CancelBtn->setEnabled(true);
    Bar->setMaximum(max);
    Bar->setValue(0);
    setWindowTitle(caption);
    show();
}

void TProgressForm::requestCancel() {
    cancelRequested_ = true;
    // Pressed once is enough; the operation ends after the file in hand.
    CancelBtn->setEnabled(false);
}

void TProgressForm::reject() {
    requestCancel();
}

// Window managers draw a close box despite the hints; users mean Cancel by it.
void TProgressForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    requestCancel();
}

} // namespace pelmora
