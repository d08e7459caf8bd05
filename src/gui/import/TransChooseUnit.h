#pragma once

#include "import/ChooserOffer.h"
#include "platform/Bitmap.h"

#include <optional>

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace pelmora {

class TransparentImage;

// The transparent-colour chooser: the converted image on a light blue ground, where a click
// (or the picture's pixel cursor and Space) picks the colour that the game will not draw,
// a click on what the file leaves out by itself picks that, and "No color" leaves every
// opaque pixel shown. A resizable window of 560 x 426 outer pixels.
class TTransChooseForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOuterWidth = 560;
    static constexpr int kOuterHeight = 426;
    static constexpr Color kBackground = makeColor(208, 224, 240);

    explicit TTransChooseForm(QWidget* parent = nullptr);

    // Shows a copy of `working` as `offer` starts, centred on `owner` when given, with
    // `fileName` and the choice in the caption, and waits while the user chooses; the other
    // windows stay usable, so that a run can still be stopped (which closes the chooser).
    // The answer on OK; nothing when the window was closed otherwise.
    std::optional<ChooserAnswer> chooseTransparency(const Bitmap& working,
                                                    const ChooserOffer& offer,
                                                    const QWidget* owner = nullptr,
                                                    const QString& fileName = {});

    // Picks what the image's pixel at `position` (its client coordinates) stands for.
    void ImageClick(QPoint position);
    void NoColorBtnClick();
    const ChooserAnswer& answer() const;
    // What the panel says is chosen, as "See-through: ...".
    QString choiceText() const;

    QScrollArea* ScrollBox1 = nullptr;
    TransparentImage* Image = nullptr;
    QWidget* DescPanel = nullptr;
    QLabel* ChoiceLbl = nullptr; // what the game will leave out
    QLabel* PixelLbl = nullptr;  // the keyboard's pixel cursor: where, and which colour
    QPushButton* NoColorBtn = nullptr;
    QPushButton* OkBtn = nullptr;

protected:
    // The window has no cancel button, so Esc does nothing; the close box still closes.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Makes the outer size, frame included, 560 x 426 once the frame is known.
    void fitOuterSize();
    QSize outerSizeOnScreen() const;
    void moveOntoScreen();
    void setAnswer(const ChooserAnswer& answer);
    // The caption, the panel and what a screen reader hears say the choice.
    void sayAnswer();

    static constexpr int kFrameWait = 200; // milliseconds
    bool outerSizeFitted_ = false;
    QString fileName_;
};

extern TTransChooseForm* TransChooseForm;

} // namespace pelmora
