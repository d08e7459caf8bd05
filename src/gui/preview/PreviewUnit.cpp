/*
 * Lays out the preview window and fills it from PreviewModel, which holds the position in the list
 * and converts in the background. A move makes the model emit currentChanged, whereupon showFile
 * updates title, buttons and the waiting text; later either showPreview or showFailure replaces
 * that text with the result. A change of options only asks for a new conversion, so the old
 * pictures stay up until it arrives. Zooming works on the two image widgets alone and never
 * reaches the model.
 */
#include "gui/preview/PreviewUnit.h"

#include "gui/import/ImportFormUnit.h"
#include "gui/preview/PreviewModel.h"
#include "gui/preview/PreviewViews.h"
#include "gui/services/AccessibleChoice.h"
#include "gui/services/BitmapImage.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/NamedWidget.h"
#include "gui/services/NativePath.h"
#include "gui/services/WindowPlacement.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

namespace pelmora {

namespace {

constexpr int kZooms[] = {1, 2, 4};

QLabel* caption(const QString& text, const char* name, QWidget* parent) {
    return named(new QLabel(text, parent), name);
}

// Where the middle of a scroll bar's view lies, as a share of its whole length.
double viewCentre(const QScrollBar& bar) {
    // Range plus page is the full length of the content: an 800-pixel image in a 200-pixel view
    // has range 0 to 600, and at value 300 its centre is (300 + 100) / 800 = 0.5. An image that
    // fits has no range and also gives 0.5, so it zooms into its middle.
    const int length = bar.maximum() - bar.minimum() + bar.pageStep();
    return length > 0 ? (bar.value() - bar.minimum() + bar.pageStep() / 2.0) / length : 0.5;
}

// The inverse of viewCentre: 0.5 of an image grown to 1600 pixels in the same 200-pixel view gives
// 800 - 100 = 700. Near an edge the result can fall outside the range, and setValue clamps it.
void centreView(QScrollBar& bar, double centre) {
    const int length = bar.maximum() - bar.minimum() + bar.pageStep();
    bar.setValue(bar.minimum() + int(centre * length - bar.pageStep() / 2.0));
}

// A new zoom keeps the part of the image the user looked at in the middle of the view.
void zoomKeepingCentre(QScrollArea& box, ZoomedImage& image, int zoom) {
    // Both shares are read before setZoom, which resizes the image and so changes the ranges they
    // are measured against.
    const double x = viewCentre(*box.horizontalScrollBar());
    const double y = viewCentre(*box.verticalScrollBar());
    image.setZoom(zoom);
    centreView(*box.horizontalScrollBar(), x);
    centreView(*box.verticalScrollBar(), y);
}

} // namespace

TPreviewForm::TPreviewForm(TImportForm& options, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      options_(options) {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Preview"));
    // The dialog lives as long as this window; the pointer guards the end of the program.
    model_ = new PreviewModel(
        [form = QPointer<TImportForm>(&options)] {
            // Called by the model for each conversion, so a request takes the choices as they
            // stand at that moment.
            return form ? form->conversionSettings() : ImportSettings();
        },
        this);
    // Created in the order of the layout, which gives the tab order.
    createViews();
    // Connects buttons straight to model_, which therefore has to exist by now.
    createBottomRow();
    createKeys();
    // A closed preview converts nothing; showFiles converts afresh.
    connect(&options_, &TImportForm::optionsChanged, this, [this] {
        if (isVisible()) {
            model_->refresh();
        }
    });
    // Emitted before the model starts converting, so the waiting text of showFile cannot overwrite
    // a result.
    connect(model_, &PreviewModel::currentChanged, this, &TPreviewForm::showFile);
    connect(model_, &PreviewModel::previewReady, this, &TPreviewForm::showPreview);
    connect(model_, &PreviewModel::previewFailed, this, &TPreviewForm::showFailure);
    const QSize wanted(760, 420);
    resize(screen() ? wanted.boundedTo(screen()->availableGeometry().size()) : wanted);
}

TPreviewForm::~TPreviewForm() = default;

// `name` is the stem of both object names and also picks the accessible name, so it has to be
// "Source" or "Result". The scroll area does not resize its widget; ZoomedImage sets its own size
// when its image or zoom changes.
QScrollArea* TPreviewForm::createImageBox(ZoomedImage*& image, const QString& name) {
    auto* box = new QScrollArea(this);
    box->setObjectName(name + QStringLiteral("Box"));
    box->setAccessibleName(name == QStringLiteral("Source") ? QStringLiteral("Source image")
                                                            : QStringLiteral("In the game"));
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumSize(120, 96);
    image = new ZoomedImage(box);
    image->setObjectName(name + QStringLiteral("Image"));
    box->setWidget(image);
    return box;
}

void TPreviewForm::createViews() {
    auto* grid = new QGridLayout(this);
    SourceLbl = caption(QStringLiteral("&Source:"), "SourceLbl", this);
    ResultLbl = caption(QStringLiteral("&In the game:"), "ResultLbl", this);
    PaletteLbl = caption(QStringLiteral("Palette:"), "PaletteLbl", this);
    SourceBox = createImageBox(SourceImage, QStringLiteral("Source"));
    ResultBox = createImageBox(ResultImage, QStringLiteral("Result"));
    SourceLbl->setBuddy(SourceBox);
    ResultLbl->setBuddy(ResultBox);
    PaletteGrid = named(new PaletteView(this), "PaletteGrid");
    PaletteGrid->setAccessibleName(QStringLiteral("Palette"));
    EntryZeroLbl = caption(QString(), "EntryZeroLbl", this);
    EntryZeroLbl->setWordWrap(true);
    // Held to the width of the palette, so that the sentence wraps beneath it instead of widening
    // the column.
    EntryZeroLbl->setFixedWidth(PaletteGrid->sizeHint().width());
    FactsLbl = caption(QString(), "FactsLbl", this);
    FactsLbl->setWordWrap(true);
    FactsLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(SourceLbl, 0, 0);
    grid->addWidget(ResultLbl, 0, 1);
    grid->addWidget(PaletteLbl, 0, 2);
    // The image boxes span rows 1 and 2, beside the palette and its note; row 2 takes the spare
    // height and the two image columns share the spare width equally.
    grid->addWidget(SourceBox, 1, 0, 2, 1);
    grid->addWidget(ResultBox, 1, 1, 2, 1);
    grid->addWidget(PaletteGrid, 1, 2, Qt::AlignTop);
    grid->addWidget(EntryZeroLbl, 2, 2, Qt::AlignTop);
    grid->addWidget(FactsLbl, 3, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void TPreviewForm::createBottomRow() {
    auto* row = new QHBoxLayout;
    ZoomLbl = caption(QStringLiteral("&Zoom:"), "ZoomLbl", this);
    ZoomBox = named(new QComboBox(this), "ZoomBox");
    for (int zoom : kZooms) {
        // The factor travels as item data, which ZoomBoxChange reads back; the text is for display
        // only.
        ZoomBox->addItem(QStringLiteral("%1\u00d7").arg(zoom), zoom);
    }
    ZoomBox->setAccessibleName(QStringLiteral("Zoom"));
    takeAccessibleChoices(*ZoomBox);
    ZoomLbl->setBuddy(ZoomBox);
    // Connected after the items are in, because adding the first one already changes the current
    // index.
    connect(ZoomBox, &QComboBox::currentIndexChanged, this, &TPreviewForm::ZoomBoxChange);
    OptionsBtn = named(new QPushButton(QStringLiteral("Import &options..."), this), "OptionsBtn");
    PreviousBtn = named(new QPushButton(QStringLiteral("&Previous"), this), "PreviousBtn");
    PreviousBtn->setToolTip(QStringLiteral("The file above in the list (Left)"));
    NextBtn = named(new QPushButton(QStringLiteral("&Next"), this), "NextBtn");
    NextBtn->setToolTip(QStringLiteral("The file below in the list (Right)"));
    CloseBtn = named(new QPushButton(QStringLiteral("&Close"), this), "CloseBtn");
    for (QPushButton* button : {OptionsBtn, PreviousBtn, NextBtn, CloseBtn}) {
        // Push buttons in a QDialog are auto-default, and Enter would otherwise click one of them.
        button->setAutoDefault(false);
    }
    connect(OptionsBtn, &QPushButton::clicked, this, &TPreviewForm::OptionsBtnClick);
    connect(PreviousBtn, &QPushButton::clicked, model_, &PreviewModel::previous);
    connect(NextBtn, &QPushButton::clicked, model_, &PreviewModel::next);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(ZoomLbl);
    row->addWidget(ZoomBox);
    row->addStretch(1);
    for (QPushButton* button : {OptionsBtn, PreviousBtn, NextBtn, CloseBtn}) {
        row->addWidget(button);
    }
    // The cast relies on createViews having installed the grid, whose rows 0 to 3 it fills.
    static_cast<QGridLayout*>(layout())->addLayout(row, 4, 0, 1, 3);
}

// Right and Left move through the list wherever the focus is; Escape closes as in any dialog.
void TPreviewForm::createKeys() {
    // The shortcuts stay active at both ends of the list, where the buttons are disabled; the
    // model ignores a move to -1 or past the last file.
    auto* right = new QShortcut(QKeySequence(Qt::Key_Right), this);
    connect(right, &QShortcut::activated, model_, &PreviewModel::next);
    auto* left = new QShortcut(QKeySequence(Qt::Key_Left), this);
    connect(left, &QShortcut::activated, model_, &PreviewModel::previous);
}

// `current` has to be a valid index into `paths`: the model ignores any other, and then neither
// showFile nor a conversion runs. The same index as before still converts, since setFiles forgets
// the old position first.
void TPreviewForm::showFiles(TImgType category, std::vector<std::string> paths, int current) {
    model_->setFiles(category, std::move(paths), current);
    show();
    raise();
    activateWindow();
}

void TPreviewForm::OptionsBtnClick() {
    // The preview follows the dialog's choices while it is open.
    centreOn(options_, *this);
    // No result is read here: changes arrive through optionsChanged.
    modalDialogs().execDialog(options_);
}

// Both images get the same factor, so they stay comparable, while each box keeps its own centre.
void TPreviewForm::ZoomBoxChange() {
    const int zoom = ZoomBox->currentData().toInt();
    zoomKeepingCentre(*SourceBox, *SourceImage, zoom);
    zoomKeepingCentre(*ResultBox, *ResultImage, zoom);
}

void TPreviewForm::showFile() {
    const QString name = fromNativePath(lastPathComponent(model_->currentPath()));
    setWindowTitle(QStringLiteral("Preview - ") + name);
    PreviousBtn->setEnabled(model_->canGoPrevious());
    NextBtn->setEnabled(model_->canGoNext());
    FactsLbl->setText(QStringLiteral("Converting %1 ...").arg(name));
    // Sent once the model is at the new file, so a receiver can ask it for the current path.
    emit movedTo(model_->category(), model_->current());
}

void TPreviewForm::showPreview() {
    // Valid only in answer to previewReady, which the model emits just after storing a preview
    // that is not null; at other times the pointer may be null.
    const ImportPreview& p = *model_->preview();
    SourceImage->setImage(straightQImage(p.source));
    ResultImage->setImage(engineImage(p.result, p.indexZeroSeeThrough()));
    QList<QRgb> colors;
    for (const PaletteEntry& entry : p.result.palette().entries()) {
        const Color c = entry.color();
        colors.append(qRgb(redOf(c), greenOf(c), blueOf(c)));
    }
    PaletteGrid->setColors(colors);
    // Entry 0 as hex, such as #FF00FF for red 255, green 0, blue 255; empty when there is no
    // palette entry to name.
    const QString zero = colors.isEmpty() ? QString() : QColor(colors.front()).name().toUpper();
    EntryZeroLbl->setText(
        p.indexZeroSeeThrough()
            ? QStringLiteral("Entry 0 (framed, %1) is see-through in the game.").arg(zero)
            : QStringLiteral("Entry 0 (framed, %1) is shown: this category is "
                             "an opaque background.")
                  .arg(zero));
    // A palette of 40 colours adds "The file holds 40 of the 256 entries.", which explains the
    // empty frames PaletteView draws for the rest.
    if (colors.size() < 256) {
        EntryZeroLbl->setText(
            EntryZeroLbl->text() +
            QStringLiteral(" The file holds %1 of the 256 entries.").arg(colors.size()));
    }
    // Taken last, so that the description includes the sentence on a short palette.
    PaletteGrid->setAccessibleDescription(EntryZeroLbl->text());
    FactsLbl->setText(QString::fromStdString(previewFacts(p)));
}

// Empties pictures, swatches and note, so that nothing of the file shown before stands beside the
// error message.
void TPreviewForm::showFailure(const QString& message) {
    SourceImage->setImage({});
    ResultImage->setImage({});
    PaletteGrid->setColors({});
    EntryZeroLbl->clear();
    FactsLbl->setText(message);
}

} // namespace pelmora
