// "Import now!": the import run as the main window drives it.
#include "catalogue/PelmoraUnit.h"

#include "import/ImportFormUnit.h"
#include "import/ImportRun.h"
#include "import/TransChooseUnit.h"
#include "ui/ModalDialogs.h"
#include "ui/NativePath.h"
#include "ui/WindowPlacement.h"

#include <QCoreApplication>

namespace pelmora {

namespace {

constexpr const char* kImportingCaption = "Importing files into project ...";
const QString kUncategorizedNotice = QStringLiteral("You have uncategorized image files selected.\n"
                                                    "These will not be imported into your project\n"
                                                    "until you assign a category to them.");
const QString kShadowedNotice =
    QStringLiteral("The game looks a resource up as .bmp, then .png, then .xyz, so it keeps "
                   "showing an older file instead of these imported ones:");

// The window's side of a run: the chooser, the progress bar, the export message, and
// repainting while the run waits for its workers.
class WindowImportObserver : public ImportRunObserver {
public:
    explicit WindowImportObserver(TPelmoraForm& form) : form_(form) {}

    bool chooseTransparentColor(Bitmap& working) override {
        return TransChooseForm->chooseTransparentColor(working, &form_);
    }
    void fileDone(std::size_t, const ImportOutcome&) override { form_.StepProgressTracking(); }
    void exportFailed(const std::string& sourcePath) override {
        form_.ErrorMsg(kExportErrorMessage, fromNativePath(sourcePath));
    }
    void keepAlive() override { QCoreApplication::processEvents(); }
    void outputShadowed(const std::string& outputFile, const std::string& shownFile) override {
        shadowed_ += QStringLiteral("\n%1 (shows %2)")
                         .arg(fromNativePath(outputFile), fromNativePath(shownFile));
    }
    // One line per written file that the game does not show, or empty.
    const QString& shadowed() const { return shadowed_; }

private:
    TPelmoraForm& form_;
    QString shadowed_;
};

} // namespace

void TPelmoraForm::PerformBtnClick() {
    if (CountItems(itUncategorized) > 0) {
        modalDialogs().showInformation(this, kInformationCaption, kUncategorizedNotice);
    }
    centreOn(*ImportForm, *this);
    if (!modalDialogs().execDialog(*ImportForm)) {
        return;
    }
    std::vector<ImportJob> jobs;
    for (int t = itBackdrop; t <= kLastImgType; ++t) {
        for (const CatalogueEntry& entry : catalogue_->list(TImgType(t)).entries()) {
            jobs.push_back({TImgType(t), entry.path});
        }
    }
    // A folder that is no game project (any more) ends the run before anything shows.
    ImportRun run(ImportForm->settings(), std::move(jobs));
    WindowImportObserver observer(*this);
    {
        ProgressTracking progress(*this, kImportingCaption, int(run.fileCount()));
        run.run(observer);
    }
    if (!observer.shadowed().isEmpty()) {
        modalDialogs().showInformation(this, kInformationCaption,
                                       kShadowedNotice + observer.shadowed());
    }
}

} // namespace pelmora
