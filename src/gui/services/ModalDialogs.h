#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace pelmora {

// The answers to the question before an import replaces files of the project.
enum class ReplaceAnswer {
    replace, // the earlier files go to the trash, the new ones take their place
    keep,    // the project's files stay; their sources are not imported
    cancel,  // no import
};

// Every modal interaction of the windows goes through this interface, so that tests can
// replace the real dialogs with a script of answers and run whole flows headless.
class ModalDialogs {
public:
    virtual ~ModalDialogs() = default;

    // Message boxes with one OK button.
    virtual void showError(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual void showInformation(QWidget* parent, const QString& caption, const QString& text) = 0;
    // A question with Yes and No, No the default; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Before an import replaces `files` of the project (their paths inside it): Replace,
    // Keep (the default) or Cancel.
    virtual ReplaceAnswer askAboutReplacing(QWidget* parent, const QStringList& files) = 0;

    // Shows one of the program's own dialogs modally; true when it closed with OK.
    virtual bool execDialog(QDialog& dialog) = 0;
    // The same for a dialog that asks in the middle of a long operation: the caller waits
    // for it, but the other windows stay usable, so that the operation's Cancel and the main
    // window's close box still work (and may close the dialog).
    virtual bool execDialogBesideOthers(QDialog& dialog) = 0;

    // The picture open dialog; the chosen files in order, or nothing when cancelled.
    virtual std::optional<QStringList> openFiles(QWidget* parent, const QString& filter,
                                                 int filterIndex) = 0;

    // The folder chooser; the chosen folder, or nothing when cancelled.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& prompt,
                                                const QString& initialFolder) = 0;
};

// The implementation in use: the real dialogs unless a test installed its own.
ModalDialogs& modalDialogs();

// How the real dialogs do execDialogBesideOthers: `dialog` shown without blocking any other
// window, and a local event loop until it is done.
bool showAndWait(QDialog& dialog);

// Installs another implementation for the lifetime of this object.
class ScopedModalDialogs {
public:
    explicit ScopedModalDialogs(ModalDialogs& replacement);
    ~ScopedModalDialogs();
    ScopedModalDialogs(const ScopedModalDialogs&) = delete;
    ScopedModalDialogs& operator=(const ScopedModalDialogs&) = delete;

private:
    ModalDialogs* previous_;
};

// Standard captions of the platform's message boxes.
inline const QString kErrorCaption = QStringLiteral("Fehler");
inline const QString kInformationCaption = QStringLiteral("Informationen");
inline const QString kConfirmationCaption = QStringLiteral("Bestätigen");

} // namespace pelmora
