/*
 * Builds the import options dialog in code and turns the state of its controls into an
 * ImportSettings. The constructor creates the controls group by group, starts most of them from a
 * default-constructed ImportSettings, and connects the change signal last. Lists and radio groups
 * are filled from option tables, and the selected position is later translated back through the
 * same table or cast to the enum, so the order of table rows matters. Accepting requires a
 * selected project, and so does settings(), while conversionSettings() reads the other options
 * without one.
 */
#include "gui/import/ImportFormUnit.h"

#include "colour/DitherKinds.h"
#include "gui/project/ProjectsComboUnit.h"
#include "gui/services/AccessibleChoice.h"
#include "gui/services/CompactButtons.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/NamedWidget.h"
#include "gui/services/RadioGroup.h"
#include "platform/Exceptions.h"
#include "project/DefaultProjectsDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QtGlobal>

#include <array>

namespace pelmora {

TImportForm* ImportForm = nullptr;

namespace {

// A broken registry value must not keep the program from starting: the list then starts
// in the installation's usual folder, and "..." chooses another.
TProjectsCombo* createProjectsCombo(QWidget* parent) {
    // If the first constructor throws, the language destroys the partly built combo, so the parent
    // ends up with the fallback one alone. Exceptions of other types pass through to the caller.
    try {
        return new TProjectsCombo(parent);
    } catch (const ERegistryException& e) {
        qWarning("Projects folder of the installation not readable: %s", e.what());
        return new TProjectsCombo(fallbackProjectsDir(WinePrefix::fromEnvironment()), parent);
    }
}

// Laid out for the program's 11-pixel font; every caption shows whole in it.
constexpr int kWidth = 345;
// Leaves a margin of 8 on both sides: 345 - 16 = 329.
constexpr int kInner = kWidth - 16;
constexpr int kFieldLeft = 72; // the combo boxes of the colour group

} // namespace

// CustomizeWindowHint switches off the default title bar buttons, so the title and the close
// button have to be asked for by name.
TImportForm::TImportForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ImportForm"));
    setWindowTitle(QStringLiteral("Set Import options"));
    setFixedSize(kWidth, 303);
    // Created in the order of the layout, which gives the tab order.
    createProjectRow();
    createColorGroup();
    createFileTypeControls();
    createButtons();
    // Has to come last: it connects to controls the calls above create, and the starting values
    // set there are then not announced as changes.
    announceOptionChanges();
}

// The project combo is left out, so optionsChanged covers what conversionSettings() reads and not
// a change of project.
void TImportForm::announceOptionChanges() {
    // Takes no arguments, which Qt allows for a functor connected to signals that carry some, so
    // one lambda serves all of them.
    const auto changed = [this] { emit optionsChanged(); };
    connect(PaletteBox, &QComboBox::currentIndexChanged, this, changed);
    connect(DitherTypeBox, &QComboBox::currentIndexChanged, this, changed);
    connect(ExactColorsChBx, &QCheckBox::toggled, this, changed);
    connect(TransGrp, &RadioGroup::clicked, this, changed);
    connect(FileTypeGrp, &RadioGroup::clicked, this, changed);
    // Relies on createCompressionPage having stored a slider in every slot.
    for (QSlider* track : CompTracks) {
        connect(track, &QSlider::valueChanged, this, changed);
    }
}

void TImportForm::createProjectRow() {
    ProjectLbl = named(new QLabel(QStringLiteral("&Select project:"), this), "ProjectLbl");
    ProjectLbl->setGeometry(8, 13, 84, 13);
    ProjectsCombo = named(createProjectsCombo(this), "ProjectsCombo");
    // 345 - 96 - 41 = 208 wide, so the combo ends at 304. The button starts at 314 and ends at
    // 337, 8 short of the window's edge.
    ProjectsCombo->setGeometry(96, 8, kWidth - 96 - 41, 22);
    ProjectsCombo->setShowFolderInfo(false);
    ProjectsCombo->setAccessibleName(QStringLiteral("Project"));
    takeAccessibleChoices(*ProjectsCombo);
    // The & in the caption works through the buddy: the label's shortcut moves the focus to the
    // combo.
    ProjectLbl->setBuddy(ProjectsCombo);
    ProjDirBtn = named(new QPushButton(QStringLiteral("..."), this), "ProjDirBtn");
    ProjDirBtn->setGeometry(kWidth - 31, 8, 23, 22);
    ProjDirBtn->setAccessibleName(QStringLiteral("Choose projects folder"));
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would open the
    // folder chooser instead of pressing OK.
    ProjDirBtn->setAutoDefault(false);
    connect(ProjDirBtn, &QPushButton::clicked, this, &TImportForm::ProjDirBtnClick);
}

// A caption and its combo box, one row of the colour group.
QComboBox* TImportForm::addChoiceRow(const QString& caption, const char* labelName,
                                     const char* boxName, int top, const QStringList& items) {
    auto* label = named(new QLabel(caption, ColorGrp), labelName);
    // 13 high and 4 down, the caption is centred on the box of height 21. It is 60 wide and ends
    // at 68, 4 before the box.
    label->setGeometry(8, top + 4, kFieldLeft - 12, 13);
    auto* box = named(new QComboBox(ColorGrp), boxName);
    box->setGeometry(kFieldLeft, top, kInner - kFieldLeft - 8, 21);
    box->addItems(items);
    // Drops the shortcut sign and the colon, so "Palette:" is announced as "Palette".
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    takeAccessibleChoices(*box);
    label->setBuddy(box);
    return box;
}

void TImportForm::createColorGroup() {
    ColorGrp = named(new QGroupBox(QStringLiteral("Color &reduction"), this), "ColorGrp");
    ColorGrp->setGeometry(8, 38, kInner, 87);
    QStringList qualities;
    for (const auto& row : kPaletteQualities) {
        qualities << QString::fromUtf8(row.caption);
    }
    PaletteBox =
        addChoiceRow(QStringLiteral("Palette:"), "PaletteLbl", "PaletteBox", 17, qualities);
    // Uses the enum's value as a row number, whereas conversionSettings() goes from row to kind
    // through the table. The two agree only while kPaletteQualities is in enum order.
    PaletteBox->setCurrentIndex(int(ImportSettings().quality));
    QStringList dithers;
    for (const DitherKindInfo& info : kDitherKinds) {
        dithers << QString::fromUtf8(info.caption);
    }
    DitherTypeBox =
        addChoiceRow(QStringLiteral("Dithering:"), "DitherLbl", "DitherTypeBox", 42, dithers);
    // The value serves as the row here and the row is cast back to TDitherKind on reading, so
    // kDitherKinds must list the kinds in the order of their values.
    DitherTypeBox->setCurrentIndex(ImportSettings().ditherKind);
    // addChoiceRow returns just the box, so the label is found again by its object name.
    DitherLbl = ColorGrp->findChild<QLabel*>(QStringLiteral("DitherLbl"));
    ExactColorsChBx = named(new QCheckBox(QString::fromUtf8(kReduceModes[0].caption), ColorGrp),
                            "ExactColorsChBx");
    ExactColorsChBx->setGeometry(8, 66, kInner - 12, 17);
    ExactColorsChBx->setChecked(ImportSettings().reduce == TReduceMode::exactWhenFits);
    compactButtonCaptions(ColorGrp, {ExactColorsChBx});

    QStringList transparencyCaptions;
    for (const TransparentChoiceInfo& row : dialogTransparentChoices()) {
        transparencyCaptions << QString::fromUtf8(row.caption);
    }
    TransGrp = named(new RadioGroup(QStringLiteral("&Transparent Color"), transparencyCaptions, 1,
                                    QRect(8, 133, kInner, 78), this),
                     "TransGrp");
    // A choice must be set from the start: conversionSettings() uses the index with at(), and -1
    // would throw.
    TransGrp->setItemIndex(0);
}

// Builds one format's page and files its slider under the format's type. Object names start with
// the upper-cased format name, so a format named "png" gets PNGPropSheet, PNGPropsGrp and
// PNGCompTrack.
QWidget* TImportForm::createCompressionPage(const OutputFormat& format) {
    const QString name = QString::fromUtf8(format.name).toUpper();
    auto* page = new QWidget(PropControl);
    page->setObjectName(name + QStringLiteral("PropSheet"));
    auto* group = new QGroupBox(QString::fromUtf8(format.compressionCaption), page);
    group->setObjectName(name + QStringLiteral("PropsGrp"));
    group->setGeometry(4, 4, 137, 41);
    auto* track = new QSlider(Qt::Horizontal, group);
    track->setObjectName(name + QStringLiteral("CompTrack"));
    track->setGeometry(8, 16, 121, 17);
    // Set before the value, because a slider clamps its value to the range in force.
    track->setRange(format.minLevel, format.maxLevel);
    track->setValue(format.defaultLevel);
    // The default page step of 10 could cross much of a short range at once; with 1, Page Up and
    // Page Down move a single level.
    track->setPageStep(1);
    track->setTickPosition(QSlider::TicksBelow);
    track->setAccessibleName(name + QStringLiteral(" compression"));
    PropControl->addWidget(page);
    CompTracks[std::size_t(format.type)] = track;
    return page;
}

// One number serves as radio position, page position and TImportFileType value, so kOutputFormats
// must list the formats in the order of that enum. A row out of place would show one format's
// slider while another is selected.
void TImportForm::createFileTypeControls() {
    QStringList captions;
    for (const OutputFormat& format : kOutputFormats) {
        captions << QString::fromUtf8(format.caption);
    }
    FileTypeGrp = named(new RadioGroup(QStringLiteral("Import &file type"), captions,
                                       int(kOutputFormats.size()), QRect(8, 219, 121, 41), this),
                        "FileTypeGrp");
    FileTypeGrp->setItemIndex(int(ImportSettings().fileType));
    connect(FileTypeGrp, &RadioGroup::clicked, this, &TImportForm::FileTypeGrpClick);

    PropControl = named(new QStackedWidget(this), "PropControl");
    PropControl->setGeometry(kWidth - 153, 213, 145, 51);
    for (const OutputFormat& format : kOutputFormats) {
        // Pages are numbered in the order they are added, which makes a format's row its page
        // index.
        createCompressionPage(format);
    }
    PNGCompTrack = CompTracks[std::size_t(TImportFileType::png)];
    PNGPropSheet = PropControl->widget(int(TImportFileType::png));
    // Searching without a name is enough, as a page holds a single group box.
    PNGPropsGrp = PNGPropSheet->findChild<QGroupBox*>();
    XYZCompTrack = CompTracks[std::size_t(TImportFileType::xyz)];
    XYZPropSheet = PropControl->widget(int(TImportFileType::xyz));
    XYZPropsGrp = XYZPropSheet->findChild<QGroupBox*>();
}

void TImportForm::createButtons() {
    OkBtn = named(new QPushButton(QStringLiteral("&OK"), this), "OkBtn");
    OkBtn->setGeometry(kWidth - 165, 271, 73, 25);
    OkBtn->setDefault(true);
    // Goes to this class's accept(), which can refuse to close the dialog.
    connect(OkBtn, &QPushButton::clicked, this, &TImportForm::accept);
    CancelBtn = named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelBtn");
    CancelBtn->setGeometry(kWidth - 81, 271, 73, 25);
    // Keeps OK the default button even while Cancel has the focus.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TImportForm::reject);
}

void TImportForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TImportForm::FormShow() {
    // Selects the first project if none is selected yet. An empty list stays without a selection,
    // and accept() then refuses.
    if (ProjectsCombo->currentIndex() < 0 && ProjectsCombo->count() > 0) {
        ProjectsCombo->setCurrentIndex(0);
    }
    ProjectsCombo->setFocus();
    // The starting file type was set before its click was connected, so the visible page is
    // matched to it here.
    FileTypeGrpClick();
}

void TImportForm::FileTypeGrpClick() {
    // With no button selected the index is -1, and the first page is shown.
    PropControl->setCurrentIndex(std::max(0, FileTypeGrp->itemIndex()));
}

void TImportForm::ProjDirBtnClick() {
    const auto folder = modalDialogs().chooseFolder(
        this, QString::fromUtf8(kChooseProjectsFolderPrompt), ProjectsCombo->ProjectsDir());
    // No folder chosen leaves the combo and its project list as they are.
    if (folder) {
        ProjectsCombo->setProjectsDir(*folder);
    }
}

// Returns without calling the base class when no project is selected, so the dialog stays open for
// another try.
void TImportForm::accept() {
    if (ProjectsCombo->SelectedProject() == nullptr) {
        modalDialogs().showInformation(this, kInformationCaption,
                                       QString::fromUtf8(kNoProjectSelectedText));
        return;
    }
    QDialog::accept();
}

// Checks the project again, because a caller may ask for the settings without the dialog having
// been accepted.
ImportSettings TImportForm::settings() const {
    const TProjectInfos* project = ProjectsCombo->SelectedProject();
    if (project == nullptr) {
        throw Exception(kNoProjectSelectedText);
    }
    ImportSettings s = conversionSettings();
    s.projectFolder = project->GetPath();
    return s;
}

// Needs no project and leaves projectFolder as ImportSettings initialises it; settings() fills it
// in afterwards.
ImportSettings TImportForm::conversionSettings() const {
    ImportSettings s;
    s.ditherKind = TDitherKind(DitherTypeBox->currentIndex());
    s.transparent = {dialogTransparentChoices().at(std::size_t(TransGrp->itemIndex())).kind};
    // Row 2, for instance, yields the kind stored in the table's third row; at() throws if the box
    // has no selection.
    s.quality = kPaletteQualities.at(std::size_t(PaletteBox->currentIndex())).kind;
    s.reduce = ExactColorsChBx->isChecked() ? TReduceMode::exactWhenFits : TReduceMode::always;
    s.fileType = TImportFileType(FileTypeGrp->itemIndex());
    // Stores the level of every format, not just the selected one, so each slider's position is
    // carried in the result.
    for (const OutputFormat& format : kOutputFormats) {
        s.setLevel(format.type, CompTracks[std::size_t(format.type)]->value());
    }
    return s;
}

} // namespace pelmora
