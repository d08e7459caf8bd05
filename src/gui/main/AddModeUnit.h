#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace pelmora {

// The add-files dialog: whether to sort into categories and whether to show rejections.
class TAddModeForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddModeForm(QWidget* parent = nullptr);

    QCheckBox* AutoSortChBx = nullptr;
    QCheckBox* ShowErrorChBx = nullptr;
    QPushButton* AddBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TAddModeForm* AddModeForm;

} // namespace pelmora
