#pragma once

#include <QDialog>

namespace pelmora {

// The transparent-colour chooser; a resizable window of 560 x 426 outer pixels.
class TTransChooseForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOuterWidth = 560;
    static constexpr int kOuterHeight = 426;

    explicit TTransChooseForm(QWidget* parent = nullptr);
};

extern TTransChooseForm* TransChooseForm;

} // namespace pelmora
