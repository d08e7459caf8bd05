#pragma once

#include <QFileDialog>

class QLabel;

namespace pelmora {

// The picture open dialog: several existing files at once, the given filter list, and a
// preview pane that shows the selected picture, in any format the program reads, with
// its size.
class OpenPictureDialog : public QFileDialog {
    Q_OBJECT
public:
    OpenPictureDialog(QWidget* parent, const QString& filter, int filterIndex);

    // Shows the picture of `path` in the preview pane, or says why there is none.
    void preview(const QString& path);

    QLabel* previewImage() const { return image_; }
    QLabel* previewSize() const { return size_; }

private:
    QLabel* image_ = nullptr;
    QLabel* size_ = nullptr;
};

} // namespace pelmora
