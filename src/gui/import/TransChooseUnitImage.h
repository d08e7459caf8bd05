#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <QImage>
#include <QWidget>

namespace pelmora {

// Shows a bitmap at its natural size with its transparent colour and the pixels of its
// see-through mask left out, so that whatever lies behind shows through there. Clicking on
// it picks the colour under the mouse as the new transparent colour. From the keyboard, a
// pixel cursor, drawn while the picture has the focus, starts at the top-left pixel: the
// arrow keys move it (with Shift, by eight), Space or Enter picks the colour under it.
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
    QPoint cursorPixel() const { return cursor_; }
    // "Pixel 3, 8: #A0B0C0", with "see-through" for what the game leaves out; also the
    // picture's accessible description.
    QString cursorText() const;

signals:
    // The user clicked the image at pixel `position`, or picked it from the keyboard.
    void clicked(QPoint position);
    // The pixel cursor moved, or what it shows changed.
    void cursorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuildImage();
    void moveCursor(QPoint position);
    void cursorShowsOther();

    Bitmap picture_;
    SeeThroughMask seeThrough_;
    QImage image_;
    QPoint cursor_;
};

} // namespace pelmora
