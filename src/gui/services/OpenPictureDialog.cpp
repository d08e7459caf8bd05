/*
 * Extends Qt's file dialog with a pane that previews the current file. The constructor builds the
 * pane, adds it to the dialog's own grid and connects the signal for a changed current file to the
 * preview. Each preview loads the file, converts it to a Qt image and shows it with its size; a
 * failure is reported in the pane instead.
 */
#include "gui/services/OpenPictureDialog.h"

#include "gui/services/BitmapImage.h"
#include "gui/services/NativePath.h"
#include "imagefile/Picture.h"
#include "platform/Bitmap.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace pelmora {

namespace {

constexpr int kPreviewSide = 160;

} // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent, const QString& filter, int filterIndex)
    : QFileDialog(parent) {
    // The preview pane needs the dialog's own widgets.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setFileMode(QFileDialog::ExistingFiles);
    setNameFilters(filter.split(QStringLiteral(";;")));
    const QStringList filters = nameFilters();
    // An index outside the list leaves the dialog's own choice of filter.
    if (filterIndex >= 0 && filterIndex < filters.size()) {
        selectNameFilter(filters[filterIndex]);
    }

    auto* pane = new QWidget(this);
    auto* column = new QVBoxLayout(pane);
    image_ = new QLabel(pane);
    image_->setObjectName(QStringLiteral("PreviewImage"));
    image_->setAccessibleName(tr("Preview"));
    image_->setAlignment(Qt::AlignCenter);
    image_->setFixedSize(kPreviewSide, kPreviewSide);
    image_->setFrameShape(QFrame::StyledPanel);
    size_ = new QLabel(pane);
    size_->setObjectName(QStringLiteral("PreviewSize"));
    size_->setAlignment(Qt::AlignCenter);
    size_->setWordWrap(true);
    column->addWidget(image_);
    column->addWidget(size_);
    column->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // A new column at the right, from row 1 to the last: in a grid of 4 rows and 3 columns the
        // pane takes column 3, rows 1 to 3.
        grid->addWidget(pane, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::preview);
}

void OpenPictureDialog::preview(const QString& path) {
    // Cleared first, so that a folder or an unreadable file does not leave the previous picture
    // showing.
    image_->clear();
    size_->clear();
    if (!QFileInfo(path).isFile()) {
        return;
    }
    try {
        TPicture picture;
        LoadPicture(picture, toNativePath(path));
        const QImage image = toQImage(*ConvertToSourceBitmap(picture));
        const QPixmap pixmap = QPixmap::fromImage(image);
        // Only larger pictures are scaled: 320 × 200 becomes 160 × 100, while 100 × 80 stays as it
        // is.
        image_->setPixmap(image.width() > kPreviewSide || image.height() > kPreviewSide
                              ? pixmap.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio)
                              : pixmap);
        size_->setText(tr("%1 × %2 pixels").arg(picture.Width()).arg(picture.Height()));
    } catch (const std::exception& e) {
        size_->setText(tr("No preview: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

} // namespace pelmora
