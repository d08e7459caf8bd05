#pragma once

#include "gui/services/ModalDialogs.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace pelmora {

// The question before an import replaces files of the project: how many and which (a list
// that scrolls when long), and Replace, Keep (the default, which Enter takes) or Cancel
// (also Escape and the close box).
class ReplaceQuestion : public QDialog {
    Q_OBJECT
public:
    ReplaceQuestion(QWidget* parent, const QStringList& files);

    // What was answered; Cancel until a button is pressed.
    ReplaceAnswer answer() const { return answer_; }

    QLabel* CountLbl = nullptr;
    QListWidget* FilesList = nullptr;
    QPushButton* ReplaceBtn = nullptr;
    QPushButton* KeepBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    QPushButton* answerButton(const QString& caption, const char* name, ReplaceAnswer answer);

    ReplaceAnswer answer_ = ReplaceAnswer::cancel;
};

} // namespace pelmora
