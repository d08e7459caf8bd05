#pragma once

#include "platform/Bitmap.h"

#include <QImage>
#include <QWidget>

namespace pelmora {

// Shows a bitmap at its natural size with its transparent colour left out, so that
// whatever lies behind shows through there. Clicking on it picks the colour under the
// mouse as the new transparent colour.
class TransparentImage : public QWidget {
    Q_OBJECT
public:
    explicit TransparentImage(QWidget* parent = nullptr);

    // Takes its own copy; the copy's transparent flag is set, since it is drawn so.
    void setPicture(const Bitmap& picture);
    const Bitmap& picture() const { return picture_; }
    void setTransparentColor(Color color);

signals:
    // The user clicked the image at pixel `position`.
    void clicked(QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildImage();

    Bitmap picture_;
    QImage image_;
};

} // namespace pelmora
