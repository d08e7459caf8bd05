#pragma once

#include "platform/Bitmap.h"
#include "platform/SeeThroughMask.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace pelmora {

class TransparentImage;

// The transparent-colour chooser: the reduced image on a light blue ground, where a click
// (or the picture's pixel cursor and Space) picks the colour that the game will not draw.
// A resizable window of 560 x 426 outer pixels.
class TTransChooseForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOuterWidth = 560;
    static constexpr int kOuterHeight = 426;
    static constexpr Color kBackground = makeColor(208, 224, 240);

    explicit TTransChooseForm(QWidget* parent = nullptr);

    // Shows a copy of `working` modally, centred on `owner` when given, seen through at its
    // transparent colour and at the pixels `seeThrough` marks, with `fileName` in the
    // caption, and lets the user click another among the shown pixels. On OK the bitmap
    // takes the copy's colour with its transparent flag set and the result is true;
    // otherwise it stays as it was.
    bool chooseTransparentColor(Bitmap& working, const QWidget* owner = nullptr,
                                const QString& fileName = {},
                                const SeeThroughMask& seeThrough = {});

    // Picks the colour of the image's pixel at `position` (its client coordinates).
    void ImageClick(QPoint position);
    // The colour the copy shows as see-through.
    Color transparentColor() const;

    QScrollArea* ScrollBox1 = nullptr;
    TransparentImage* Image = nullptr;
    QWidget* DescPanel = nullptr;
    QLabel* PixelLbl = nullptr; // the keyboard's pixel cursor: where, and which colour
    QPushButton* OkBtn = nullptr;

protected:
    // The window has no cancel button, so Esc does nothing; the close box still closes.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Makes the outer size, frame included, 560 x 426 once the frame is known.
    void fitOuterSize();

    static constexpr int kFrameWait = 200; // milliseconds
    bool outerSizeFitted_ = false;
};

extern TTransChooseForm* TransChooseForm;

} // namespace pelmora
