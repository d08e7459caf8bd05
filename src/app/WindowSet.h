#pragma once

#include <QList>
#include <QWidget>

#include <memory>

namespace pelmora {

class TPelmoraForm;
class TImportForm;
class TProgressForm;
class TTransChooseForm;
class TAddModeForm;
class TAboutForm;

// The six windows of the program, created once in a fixed order and kept until the end:
// dialogs are hidden when closed, never destroyed, so their settings last.
class WindowSet {
public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    TPelmoraForm& mainWindow() const { return *main_; }
    // The windows in the order they were created.
    QList<QWidget*> windows() const;

private:
    std::unique_ptr<TPelmoraForm> main_;
    std::unique_ptr<TImportForm> import_;
    std::unique_ptr<TProgressForm> progress_;
    std::unique_ptr<TTransChooseForm> transChoose_;
    std::unique_ptr<TAddModeForm> addMode_;
    std::unique_ptr<TAboutForm> about_;
};

} // namespace pelmora
