#include "import/TransChooseUnit.h"

namespace pelmora {

TTransChooseForm* TransChooseForm = nullptr;

TTransChooseForm::TTransChooseForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TransChooseForm"));
    setWindowTitle(QStringLiteral("Choose transparent color"));
    // Without a window frame (offscreen) the outer size is the client size.
    resize(kOuterWidth, kOuterHeight);
}

} // namespace pelmora
