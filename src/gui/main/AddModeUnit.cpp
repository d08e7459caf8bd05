#include "gui/main/AddModeUnit.h"

#include "gui/services/CompactButtons.h"

#include <QCheckBox>
#include <QPushButton>

namespace pelmora {

TAddModeForm* AddModeForm = nullptr;

TAddModeForm::TAddModeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AddModeForm"));
    setWindowTitle(QStringLiteral("Add files"));
    setFixedSize(225, 89);

    AutoSortChBx = new QCheckBox(QStringLiteral("Automatically &sort into categories"), this);
    AutoSortChBx->setObjectName(QStringLiteral("AutoSortChBx"));
    AutoSortChBx->setGeometry(8, 8, 213, 17);
    AutoSortChBx->setChecked(true);

    ShowErrorChBx = new QCheckBox(QStringLiteral("Show &errors on invalid image sizes"), this);
    ShowErrorChBx->setObjectName(QStringLiteral("ShowErrorChBx"));
    ShowErrorChBx->setGeometry(8, 28, 213, 17); // to 4 pixels from the edge
    ShowErrorChBx->setChecked(true);
    compactButtonCaptions(this, {AutoSortChBx, ShowErrorChBx});

    AddBtn = new QPushButton(QStringLiteral("&Add files"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setGeometry(75, 56, 75, 25);
    AddBtn->setDefault(true);
    connect(AddBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Return then Space is a natural pair after the open dialog: on the sort box, Space would
// untick sorting. The focus starts on the button; the tab order stays the layout's.
void TAddModeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    AddBtn->setFocus(Qt::OtherFocusReason);
}

} // namespace pelmora
