#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <QImage>
#include <QWidget>

namespace pelmora {

// Shows a bitmap at its natural size with its transparent colour and the pixels of its
// see-through mask left out, so that whatever lies behind shows through there. Clicking on
// it picks the colour under the mouse as the new transparent colour.
class TransparentImage : public QWidget {
    Q_OBJECT
public:
    explicit TransparentImage(QWidget* parent = nullptr);

    // Takes its own copies; the copy's transparent flag is set, since it is drawn so. An
    // empty mask, or one of another size, leaves out no pixel of its own.
    void setPicture(const Bitmap& picture, const SeeThroughMask& seeThrough = {});
    const Bitmap& picture() const { return picture_; }
    // Whether the pixel at `position` is left out by the mask, whatever its colour.
    bool seeThrough(QPoint position) const;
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
    SeeThroughMask seeThrough_;
    QImage image_;
};

} // namespace pelmora
