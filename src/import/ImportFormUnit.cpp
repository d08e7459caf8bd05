/*
 * Builds the import options dialog from controls at fixed places and reads them back as an
 * ImportSettings. The constructor creates the rows from top to bottom; each show then selects a
 * project if none is selected and brings the compression page in line with the file type. OK
 * closes the dialog only with a project selected, and settings() is meant to be called after that,
 * as it throws without one. The positions in the lists and radio groups are cast straight to the
 * enums, so their order is part of the contract.
 */
#include "import/ImportFormUnit.h"

#include "platform/Exceptions.h"
#include "project/DefaultProjectsDir.h"
#include "project/ProjectsCombo.h"
#include "ui/ModalDialogs.h"
#include "ui/RadioGroup.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QtGlobal>

namespace pelmora {

// Null until some owner of the dialog assigns it; the constructor does not register the form here.
TImportForm* ImportForm = nullptr;

namespace {

// A broken registry value must not keep the program from starting: the list then starts
// in the installation's usual folder, and "..." chooses another.
TProjectsCombo* createProjectsCombo(QWidget* parent) {
    // Only a registry error leads to the fallback folder; any other exception from the combo box
    // leaves the constructor of the form.
    try {
        return new TProjectsCombo(parent);
    } catch (const ERegistryException& e) {
        qWarning("Projects folder of the installation not readable: %s", e.what());
        return new TProjectsCombo(fallbackProjectsDir(WinePrefix::fromEnvironment()), parent);
    }
}

// Returns the widget with its own type, so that creating, naming and storing it in a member fit in
// one expression.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// CustomizeWindowHint turns off the default title bar hints, so just the title and the close
// button named here are asked for.
TImportForm::TImportForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Set Import options"));
    // The controls have absolute places inside this size: the groups end at 8 + 249 = 257, which
    // leaves the same margin of 8 on the right. A wider control needs a wider form.
    setFixedSize(265, 250);
    // The places and sizes were laid out for a narrow 8-point font, 11 pixels high.
    QFont designFont(QStringLiteral("Arial"));
    // A size in pixels does not grow with the screen's DPI, so the text keeps fitting the fixed
    // rectangles.
    designFont.setPixelSize(11);
    setFont(designFont);
    // Created in the order of the layout, which gives the tab order.
    createProjectRow();
    createColourGroup();
    createFileTypeControls();
    createButtons();
}

void TImportForm::createProjectRow() {
    ProjectLbl = named(new QLabel(QStringLiteral("&Select project:"), this), "ProjectLbl");
    ProjectLbl->setGeometry(8, 13, 68, 13);
    ProjectsCombo = named(createProjectsCombo(this), "ProjectsCombo");
    ProjectsCombo->setGeometry(83, 8, 141, 22);
    ProjectsCombo->setShowFolderInfo(false);
    ProjectsCombo->setAccessibleName(QStringLiteral("Project"));
    // Makes the label's Alt+S move the focus to the combo box, since a label cannot take it
    // itself.
    ProjectLbl->setBuddy(ProjectsCombo);
    ProjDirBtn = named(new QPushButton(QStringLiteral("..."), this), "ProjDirBtn");
    ProjDirBtn->setGeometry(234, 8, 23, 22);
    ProjDirBtn->setAccessibleName(QStringLiteral("Choose projects folder"));
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would open the
    // folder chooser instead of pressing OK.
    ProjDirBtn->setAutoDefault(false);
    connect(ProjDirBtn, &QPushButton::clicked, this, &TImportForm::ProjDirBtnClick);
}

void TImportForm::createColourGroup() {
    ColorGrp = named(new QGroupBox(QStringLiteral("Color &reduction"), this), "ColorGrp");
    ColorGrp->setGeometry(8, 38, 249, 47);
    DitherLbl = named(new QLabel(QStringLiteral("Dithering:"), ColorGrp), "DitherLbl");
    DitherLbl->setGeometry(8, 21, 45, 13);
    DitherTypeBox = named(new QComboBox(ColorGrp), "DitherTypeBox");
    DitherTypeBox->setGeometry(59, 17, 182, 21);
    // The order must follow TDitherKind: the constant below is used as an index, and settings()
    // casts the index back. A new entry has to go in at the same place in both.
    DitherTypeBox->addItems({QStringLiteral("Don't dither"), QStringLiteral("Floyd-Steinberg"),
                             QStringLiteral("Stucki"), QStringLiteral("Sierra"),
                             QStringLiteral("Jarvis, Judice & Ninke"),
                             QStringLiteral("Stevenson & Arche"), QStringLiteral("Burkes")});
    DitherTypeBox->setCurrentIndex(dkFloydSteinberg);
    DitherTypeBox->setAccessibleName(QStringLiteral("Dithering"));
    DitherLbl->setBuddy(DitherTypeBox);

    // The captions stand in the order of TTransparencyMode, 0 for choosing and 1 for the first
    // palette entry, because settings() casts the index.
    TransGrp =
        named(new RadioGroup(QStringLiteral("&Transparent Color"),
                             {QStringLiteral("Choose transparent color during conversion"),
                              QStringLiteral("Save first palette entry as transparent color")},
                             1, QRect(8, 95, 249, 61), this),
              "TransGrp");
    // The dialog starts with choosing, unlike a default ImportSettings, which starts with the
    // first palette entry.
    TransGrp->setItemIndex(int(TTransparencyMode::choose));
}

// Builds one page of the stack and hands its group and slider back through the reference
// parameters. The name is the prefix of the object names: "PNG" gives "PNGPropSheet",
// "PNGPropsGrp" and "PNGCompTrack". PropControl must exist already, as it is the page's parent.
QWidget* TImportForm::createCompressionPage(const QString& name, const QString& caption,
                                            int maximum, QGroupBox*& group, QSlider*& track) {
    auto* page = new QWidget(PropControl);
    page->setObjectName(name + QStringLiteral("PropSheet"));
    group = new QGroupBox(caption, page);
    group->setObjectName(name + QStringLiteral("PropsGrp"));
    group->setGeometry(4, 4, 137, 41);
    track = new QSlider(Qt::Horizontal, group);
    track->setObjectName(name + QStringLiteral("CompTrack"));
    track->setGeometry(8, 16, 121, 17);
    track->setRange(0, maximum);
    // Starts at the highest level, 9 for PNG and 3 for XYZ, which are also the defaults of
    // ImportSettings.
    track->setValue(maximum);
    // Qt's default page step of 10 would jump across the whole range at once.
    track->setPageStep(1);
    track->setTickPosition(QSlider::TicksBelow);
    track->setAccessibleName(name + QStringLiteral(" compression"));
    PropControl->addWidget(page);
    return page;
}

void TImportForm::createFileTypeControls() {
    FileTypeGrp = named(new RadioGroup(QStringLiteral("Import &file type"),
                                       {QStringLiteral(".png"), QStringLiteral(".xyz")}, 2,
                                       QRect(8, 166, 101, 41), this),
                        "FileTypeGrp");
    FileTypeGrp->setItemIndex(int(TImportFileType::png));
    connect(FileTypeGrp, &RadioGroup::clicked, this, &TImportForm::FileTypeGrpClick);

    PropControl = named(new QStackedWidget(this), "PropControl");
    PropControl->setGeometry(116, 160, 145, 51);
    // The pages are added in the order of TImportFileType, so that a file type's index is also the
    // index of its page.
    PNGPropSheet = createCompressionPage(QStringLiteral("PNG"), QStringLiteral("PNG com&pression"),
                                         9, PNGPropsGrp, PNGCompTrack);
    XYZPropSheet = createCompressionPage(QStringLiteral("XYZ"), QStringLiteral("XYZ com&pression"),
                                         3, XYZPropsGrp, XYZCompTrack);
}

void TImportForm::createButtons() {
    OkBtn = named(new QPushButton(QStringLiteral("&OK"), this), "OkBtn");
    OkBtn->setGeometry(100, 218, 73, 25);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &TImportForm::accept);
    CancelBtn = named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    CancelBtn->setGeometry(184, 218, 73, 25);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TImportForm::reject);
}

// Qt sends a show event each time the dialog appears, so FormShow has to stand being run again; it
// keeps a project that is already selected.
void TImportForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TImportForm::FormShow() {
    if (ProjectsCombo->currentIndex() < 0 && ProjectsCombo->count() > 0) {
        ProjectsCombo->setCurrentIndex(0);
    }
    ProjectsCombo->setFocus();
    // Shows the page of the current file type before the user has clicked anything in the group.
    FileTypeGrpClick();
}

void TImportForm::FileTypeGrpClick() {
    // With no button selected the index is -1, which becomes page 0, the PNG page.
    PropControl->setCurrentIndex(std::max(0, FileTypeGrp->itemIndex()));
}

void TImportForm::ProjDirBtnClick() {
    const auto folder = modalDialogs().chooseFolder(
        this, QString::fromUtf8(kChooseProjectsFolderPrompt), ProjectsCombo->ProjectsDir());
    // Empty when the user cancels; the list then stays as it is.
    if (folder) {
        ProjectsCombo->setProjectsDir(*folder);
    }
}

void TImportForm::accept() {
    if (ProjectsCombo->SelectedProject() == nullptr) {
        modalDialogs().showInformation(this, kInformationCaption,
                                       QString::fromUtf8(kNoProjectSelectedText));
        // Returning without calling QDialog::accept keeps the dialog open, so the user can still
        // pick a project.
        return;
    }
    QDialog::accept();
}

ImportSettings TImportForm::settings() const {
    const TProjectInfos* project = ProjectsCombo->SelectedProject();
    // Guards callers that read the settings without a successful accept, since the path below
    // comes from the project.
    if (project == nullptr) {
        throw Exception(kNoProjectSelectedText);
    }
    ImportSettings s;
    s.ditherKind = TDitherKind(DitherTypeBox->currentIndex());
    s.transparencyMode = TTransparencyMode(TransGrp->itemIndex());
    s.fileType = TImportFileType(FileTypeGrp->itemIndex());
    s.pngLevel = PNGCompTrack->value();
    s.xyzLevel = XYZCompTrack->value();
    s.projectFolder = project->GetPath();
    return s;
}

} // namespace pelmora
