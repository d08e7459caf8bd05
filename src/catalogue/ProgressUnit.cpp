/*
 * Builds the progress window: a fixed 409 x 41 area with one bar and no percentage text. The bar's
 * 393 x 25 plus 8 pixels on each side fill it.
 */
#include "catalogue/ProgressUnit.h"

#include <QProgressBar>

namespace pelmora {

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Importing..."));
    setFixedSize(409, 41);
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setGeometry(8, 8, 393, 25);
    Bar->setMinimum(0);
    Bar->setTextVisible(false);
}

} // namespace pelmora
