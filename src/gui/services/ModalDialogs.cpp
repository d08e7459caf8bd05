/*
 * Carries out the windows' modal interactions with real Qt dialogs, and holds the pointer that
 * decides which implementation is in use. Callers reach it through modalDialogs(); a scoped object
 * swaps the pointer and puts the earlier one back when destroyed. Scoped replacements may be
 * nested, provided they end in reverse order.
 */
#include "gui/services/ModalDialogs.h"

#include "gui/services/OpenPictureDialog.h"
#include "gui/services/ReplaceQuestion.h"

#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>

namespace pelmora {

namespace {

class QtModalDialogs : public ModalDialogs {
public:
    void showError(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox::critical(parent, caption, text, QMessageBox::Ok);
    }
    void showInformation(QWidget* parent, const QString& caption, const QString& text) override {
        QMessageBox::information(parent, caption, text, QMessageBox::Ok);
    }
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override {
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
    ReplaceAnswer askAboutReplacing(QWidget* parent, const QStringList& files) override {
        ReplaceQuestion question(parent, files);
        question.exec();
        // Read whatever exec() returned, since accepted or rejected cannot express three answers.
        return question.answer();
    }
    bool execDialog(QDialog& dialog) override { return dialog.exec() == QDialog::Accepted; }
    bool execDialogBesideOthers(QDialog& dialog) override { return showAndWait(dialog); }
    std::optional<QStringList> openFiles(QWidget* parent, const QString& filter,
                                         int filterIndex) override {
        OpenPictureDialog dialog(parent, filter, filterIndex);
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.selectedFiles();
    }
    std::optional<QString> chooseFolder(QWidget* parent, const QString& prompt,
                                        const QString& initialFolder) override {
        const QString folder = QFileDialog::getExistingDirectory(parent, prompt, initialFolder);
        if (folder.isEmpty()) {
            return std::nullopt;
        }
        return folder;
    }
};

QtModalDialogs realDialogs;
ModalDialogs* current = &realDialogs;

} // namespace

bool showAndWait(QDialog& dialog) {
    dialog.setWindowModality(Qt::NonModal);
    // A dialog used before may still hold its last result; without this reset an old acceptance
    // could be returned.
    dialog.setResult(QDialog::Rejected);
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // If the dialog already closed while being shown, its finished signal has passed and quit()
    // had no loop to end; entering the loop now would wait forever.
    if (dialog.isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    QObject::disconnect(done);
    // The dialog must still exist here, so nothing that runs during the loop may delete it.
    return dialog.result() == QDialog::Accepted;
}

ModalDialogs& modalDialogs() {
    return *current;
}

ScopedModalDialogs::ScopedModalDialogs(ModalDialogs& replacement) : previous_(current) {
    // previous_ has already saved the old pointer in the initialiser list. Only the address is
    // kept, so `replacement` must outlive this object.
    current = &replacement;
}

ScopedModalDialogs::~ScopedModalDialogs() {
    current = previous_;
}

} // namespace pelmora
