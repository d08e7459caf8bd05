// "Import now!": the import run as the main window drives it.
#include "gui/main/PelmoraUnit.h"

#include "gui/import/ImportFormUnit.h"
#include "gui/import/TransChooseUnit.h"
#include "gui/main/ProgressUnit.h"
#include "gui/services/ErrorBox.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/NativePath.h"
#include "gui/services/WindowPlacement.h"
#include "import/ExistingOutputs.h"
#include "import/ImportRun.h"
#include "platform/Paths.h"
#include "platform/ScopeExit.h"

#include <QCoreApplication>

#include <exception>
#include <filesystem>
#include <optional>

namespace pelmora {

namespace {

constexpr const char* kImportingCaption = "Importing files into project ...";
const QString kWaitingCaption =
    QStringLiteral("Waiting for another import into this project to end ...");
const QString kUncategorizedNotice = QStringLiteral("You have uncategorized image files selected.\n"
                                                    "These will not be imported into your project\n"
                                                    "until you assign a category to them.");
// %1 of %2 files.
const QString kCancelledNotice = QStringLiteral(
    "The import was cancelled: %1 of %2 files were written into the project, each of them "
    "whole. The others were not written.");
// %1 of %2 files.
const QString kStoppedNotice = QStringLiteral(
    "The import stopped at this error: %1 of %2 files were written into the project, each of "
    "them whole. The others were not written.");
const QString kNothingNotice =
    QStringLiteral("Nothing was imported: no category other than \"Uncategorized\" holds a file.");
const QString kShadowedNotice =
    QStringLiteral("The game looks a resource up as .bmp, then .png, then .xyz, so it keeps "
                   "showing an older file instead of these imported ones:");

// The window's side of a run: the chooser, the progress bar, what the files' outcomes
// report, and repainting while the run waits for its workers.
class WindowImportObserver : public ImportRunObserver {
public:
    explicit WindowImportObserver(TPelmoraForm& form) : form_(form) {}

    // Cancel, or Yes to closing the main window, closes the chooser and ends the run.
    std::optional<ChooserAnswer> chooseTransparency(const Bitmap& working,
                                                    const ChooserOffer& offer,
                                                    const std::string& sourcePath) override {
        const QMetaObject::Connection stop = QObject::connect(
            ProgressForm, &TProgressForm::cancelled, TransChooseForm, &QDialog::reject);
        const ScopeExit disconnect([&stop] { QObject::disconnect(stop); });
        return TransChooseForm->chooseTransparency(working, offer, &form_,
                                                   fromNativePath(lastPathComponent(sourcePath)));
    }
    bool cancelRequested() override { return ProgressForm->cancelRequested(); }
    void fileInHand(std::size_t, const std::string& sourcePath) override {
        ProgressForm->showFile(fromNativePath(sourcePath));
    }
    // Another program imports into the project; Cancel stays available while this one waits.
    void waitingForProject(const std::string&) override {
        ProgressForm->setWindowTitle(kWaitingCaption);
    }
    // The outcome says all: the export message (the run goes on) and a shadowed output.
    void fileDone(std::size_t, const ImportOutcome& outcome) override {
        ProgressForm->setWindowTitle(QString::fromLatin1(kImportingCaption));
        written_ += outcome.kind == ImportOutcome::Imported;
        if (outcome.kind == ImportOutcome::NotExported) {
            modalDialogs().showError(&form_, kErrorCaption, fromNativePath(outcome.message));
        }
        if (!outcome.shadowedBy.empty()) {
            shadowed_ +=
                QStringLiteral("\n%1 (shows %2)")
                    .arg(fromNativePath(outcome.output), fromNativePath(outcome.shadowedBy));
        }
        form_.StepProgressTracking();
    }
    void keepAlive() override { QCoreApplication::processEvents(); }
    // One line per written file that the game does not show, or empty.
    const QString& shadowed() const { return shadowed_; }
    int written() const { return written_; }

private:
    TPelmoraForm& form_;
    QString shadowed_;
    int written_ = 0;
};

// Asks before the import replaces files of the project; false when the user cancels it.
// What is replaced goes to the trash first, also a file that appears only during the run.
bool settleExistingFiles(QWidget* parent, ImportSettings& settings,
                         const std::vector<ImportJob>& jobs) {
    settings.existingFiles = TExistingFiles::trash;
    const std::vector<std::string> existing = existingOutputs(settings, jobs);
    if (existing.empty()) {
        return true;
    }
    QStringList files;
    for (const std::string& output : existing) {
        files.append(fromNativePath(
            std::filesystem::path(output).lexically_relative(settings.projectFolder).string()));
    }
    switch (modalDialogs().askAboutReplacing(parent, files)) {
    case ReplaceAnswer::replace:
        return true;
    case ReplaceAnswer::keep:
        settings.existingFiles = TExistingFiles::keep;
        return true;
    case ReplaceAnswer::cancel:
        break;
    }
    return false;
}

} // namespace

void TPelmoraForm::PerformBtnClick() {
    std::vector<ImportJob> jobs;
    for (const TImgType category : inTableOrder(kProjectImgTypes)) {
        for (const CatalogueEntry& entry : catalogue_->list(category).entries()) {
            jobs.push_back({category, entry.path});
        }
    }
    if (CountItems(itUncategorized) > 0) {
        modalDialogs().showInformation(this, kInformationCaption, kUncategorizedNotice);
    }
    // With nothing to import, the options would be asked for in vain.
    if (jobs.empty()) {
        modalDialogs().showInformation(this, kInformationCaption, kNothingNotice);
        return;
    }
    centreOn(*ImportForm, *this);
    if (!modalDialogs().execDialog(*ImportForm)) {
        return;
    }
    ImportSettings settings = ImportForm->settings();
    if (!settleExistingFiles(this, settings, jobs)) {
        return;
    }
    // A folder that is no game project (any more) ends the run before anything shows.
    ImportRun run(std::move(settings), std::move(jobs));
    WindowImportObserver observer(*this);
    bool finished = true;
    std::optional<QString> error;
    {
        ProgressTracking progress(*this, kImportingCaption, int(run.fileCount()));
        try {
            finished = run.run(observer);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    if (error) {
        // The error first, as for any other, then what it left behind.
        showUnhandledException(*error);
        modalDialogs().showInformation(this, kInformationCaption,
                                       kStoppedNotice.arg(observer.written()).arg(run.fileCount()));
    } else if (!finished && !closeWhenIdle_) {
        // Closing the window was the user's way to stop; no box then.
        modalDialogs().showInformation(
            this, kInformationCaption,
            kCancelledNotice.arg(observer.written()).arg(run.fileCount()));
    }
    if (!observer.shadowed().isEmpty()) {
        modalDialogs().showInformation(this, kInformationCaption,
                                       kShadowedNotice + observer.shadowed());
    }
}

} // namespace pelmora
