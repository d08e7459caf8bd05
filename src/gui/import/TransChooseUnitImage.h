#pragma once

#include "import/ChooserOffer.h"
#include "platform/Bitmap.h"

#include <QImage>
#include <QWidget>

namespace pelmora {

// Shows a bitmap at its natural size with the pixels that the current answer leaves out
// clear, so that whatever lies behind shows through there: what the alpha leaves out
// always, the file's own transparency, or every pixel of a chosen colour. Clicking on it
// picks the pixel under the mouse. From the keyboard, a pixel cursor, drawn while the
// picture has the focus, starts at the top-left pixel: the arrow keys move it (with Shift,
// by eight), Space or Enter picks the pixel under it.
class TransparentImage : public QWidget {
    Q_OBJECT
public:
    explicit TransparentImage(QWidget* parent = nullptr);

    // Takes its own copies and starts from the offer's start.
    void setPicture(const Bitmap& picture, const ChooserOffer& offer);
    const Bitmap& picture() const { return picture_; }
    const ChooserOffer& offer() const { return offer_; }
    const ChooserAnswer& answer() const { return answer_; }
    void setAnswer(const ChooserAnswer& answer);

    // What picking the pixel at `position` chooses: the file's own transparency for a pixel
    // that it leaves out, else the pixel's colour; nothing outside the picture.
    std::optional<ChooserAnswer> answerAt(QPoint position) const;
    // Whether the pixel at `position` is left out under the current answer.
    bool leftOut(QPoint position) const;
    QPoint cursorPixel() const { return cursor_; }
    // "Pixel 3, 8: #A0B0C0", with ", transparent" where the pixel's colour is the chosen
    // one and "see-through" for what the file's own transparency leaves out; also the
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
    // Tells the panel and the accessibility bus, once for each change of what it says.
    void cursorShowsOther();
    bool inside(QPoint position) const;
    static bool marked(const SeeThroughMask& mask, QPoint position);

    Bitmap picture_;
    ChooserOffer offer_;
    ChooserAnswer answer_;
    QImage image_;
    QPoint cursor_;
    bool holdNews_ = false; // a click moves the cursor and picks: one change to tell
};

} // namespace pelmora
