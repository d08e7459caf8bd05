#include "import/ImportFormUnit.h"

namespace pelmora {

TImportForm* ImportForm = nullptr;

TImportForm::TImportForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Set Import options"));
    setFixedSize(265, 250);
}

} // namespace pelmora
