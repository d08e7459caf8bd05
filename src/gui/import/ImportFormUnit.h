#pragma once

#include "import/ImportSettings.h"

#include <array>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

namespace pelmora {

class RadioGroup;
class TProjectsCombo;

// Shown when OK is pressed without a game project to import into.
inline constexpr const char* kNoProjectSelectedText =
    "No game project is selected.\n"
    "Press \"...\" beside the project list and choose the folder that holds your game "
    "projects (the folder above the one containing RPG_RT.exe).";

// The import options dialog. It keeps its choices while the program runs; the import run
// reads them through settings() after the dialog closed with OK, the preview at any time
// through conversionSettings() and optionsChanged().
class TImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TImportForm(QWidget* parent = nullptr);

    // The options of the run: the dialog's choices and the selected project's folder.
    // Throws Exception with kNoProjectSelectedText when no project is selected, and
    // ERM2kInvalidPath when the selected folder is no game project.
    ImportSettings settings() const;
    // The choices that decide what a file becomes, without a project: what the preview shows.
    ImportSettings conversionSettings() const;

    // OK refuses to close while no project is selected and says how to choose one.
    void accept() override;

    void FormShow();
    void FileTypeGrpClick();
    void ProjDirBtnClick();

    QLabel* ProjectLbl = nullptr;
    TProjectsCombo* ProjectsCombo = nullptr;
    QPushButton* ProjDirBtn = nullptr;
    QGroupBox* ColorGrp = nullptr;
    QComboBox* PaletteBox = nullptr;
    QLabel* DitherLbl = nullptr;
    QComboBox* DitherTypeBox = nullptr;
    QCheckBox* ExactColorsChBx = nullptr;
    RadioGroup* TransGrp = nullptr;
    RadioGroup* FileTypeGrp = nullptr;
    QStackedWidget* PropControl = nullptr;
    // The compression slider of each file type, in TImportFileType order; each on a page of
    // PropControl named after its type ("PNGPropSheet", "PNGPropsGrp", "PNGCompTrack").
    std::array<QSlider*, kOutputFormatCount> CompTracks{};
    // The pages of the two first types by name.
    QWidget* PNGPropSheet = nullptr;
    QGroupBox* PNGPropsGrp = nullptr;
    QSlider* PNGCompTrack = nullptr;
    QWidget* XYZPropSheet = nullptr;
    QGroupBox* XYZPropsGrp = nullptr;
    QSlider* XYZCompTrack = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

signals:
    // A choice that changes what a file becomes was changed, by the user or by a program.
    void optionsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createProjectRow();
    void createColorGroup();
    QComboBox* addChoiceRow(const QString& caption, const char* labelName, const char* boxName,
                            int top, const QStringList& items);
    void createFileTypeControls();
    void createButtons();
    void announceOptionChanges();
    QWidget* createCompressionPage(const OutputFormat& format);
};

extern TImportForm* ImportForm;

// The prompt of the folder chooser behind "...".
inline constexpr const char* kChooseProjectsFolderPrompt =
    "Choose folder which contains the project you want to import to. This is the folder "
    "above the one containing RPG_RT.exe.";

} // namespace pelmora
