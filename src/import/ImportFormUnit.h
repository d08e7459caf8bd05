#pragma once

#include <QDialog>

namespace pelmora {

// The import options dialog; its controls arrive with the import run.
class TImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportForm(QWidget* parent = nullptr);
};

extern TImportForm* ImportForm;

} // namespace pelmora
