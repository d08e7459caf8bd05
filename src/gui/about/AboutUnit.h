#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace pelmora {

// The About window: product name, logo, rights notice, version and the linked libraries.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* NameLbl = nullptr;
    QLabel* Logo = nullptr;
    QLabel* CopyLbl = nullptr;
    QLabel* VersionLbl = nullptr;
    QLabel* OthersLbl = nullptr;
    QLabel* PoweredBy = nullptr;
    QPushButton* CloseBtn = nullptr;

    static QString othersText();

public slots:
    void CloseBtnClick();
    void poweredByClick();
};

extern TAboutForm* AboutForm;

} // namespace pelmora
