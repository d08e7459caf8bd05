/*
 * Lets the user decide which pixels of a converted image the game leaves out, and hands that
 * decision to the caller. chooseTransparency() loads the image and the offer into the picture
 * widget, opens the window and returns the answer on OK. The current answer lives in the picture
 * widget alone: clicks, Space and the "No color" button reach setAnswer(), which stores it there,
 * and sayAnswer() then reads it back for the caption and the panel. The window's size is set
 * roughly at construction and exactly once the frame can be measured after showing.
 */
#include "gui/import/TransChooseUnit.h"

#include "gui/import/TransChooseUnitImage.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/WindowPlacement.h"
#include "import/TransparentChoice.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {

TTransChooseForm* TransChooseForm = nullptr;

namespace {

const QString kCaption = QStringLiteral("Choose transparent color");

// Room for two text lines of 17 pixels, from 3 to 37, and for buttons of 25 pixels, from 8 to 33;
// resizeEvent() places both by these numbers.
constexpr int kPanelHeight = 40;

// The panel keeps its buttons 8 pixels from its right edge as the window is resized, and
// the choice and the pixel cursor's text, one above the other, in the room left of them.
class ButtonPanel : public QWidget {
public:
    // The labels and buttons are the panel's children, but their pointers go into the form's
    // fields, so the form can use them only after it has made the panel.
    ButtonPanel(QWidget* parent, TTransChooseForm& form) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("DescPanel"));
        setFixedHeight(kPanelHeight);
        form.ChoiceLbl = label(QStringLiteral("ChoiceLbl"));
        form.PixelLbl = label(QStringLiteral("PixelLbl"));
        form.NoColorBtn = button(QStringLiteral("&No color"), QStringLiteral("NoColorBtn"), 81);
        form.OkBtn = button(QStringLiteral("&OK"), QStringLiteral("OkBtn"), 73);
    }

protected:
    // Works from right to left, as each place depends on the one before. At a width of 560, OkBtn
    // goes to 479, NoColorBtn to 390, and the labels get 390 - 16 = 374 pixels, which leaves 8
    // free on either side of them.
    void resizeEvent(QResizeEvent*) override {
        form_.OkBtn->move(width() - 8 - form_.OkBtn->width(), 8);
        form_.NoColorBtn->move(form_.OkBtn->x() - 8 - form_.NoColorBtn->width(), 8);
        const int room = std::max(0, form_.NoColorBtn->x() - 16);
        form_.ChoiceLbl->setGeometry(8, 3, room, 17);
        form_.PixelLbl->setGeometry(8, 20, room, 17);
    }

private:
    QLabel* label(const QString& name) {
        auto* made = new QLabel(this);
        made->setObjectName(name);
        return made;
    }
    QPushButton* button(const QString& caption, const QString& name, int width) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(name);
        made->resize(width, 25);
        return made;
    }

    TTransChooseForm& form_;
};

// What the game leaves out under `answer`, in words.
QString answerWords(const ChooserAnswer& answer, const ChooserOffer& offer, Color entryZero) {
    // Pixels in this mask are left out under each kind of answer, so each wording below has to
    // mention them.
    const bool alpha = !offer.always.empty();
    switch (answer.kind) {
    case ChooserAnswer::ownTransparency:
        return alpha ? QStringLiteral("its own see-through pixels")
                     : QStringLiteral("its palette entry 0, %1")
                           .arg(QString::fromStdString(colorName(entryZero)));
    case ChooserAnswer::noColor:
        return alpha ? QStringLiteral("no color, its own see-through pixels")
                     : QStringLiteral("no color, every pixel shown");
    case ChooserAnswer::oneColor:
        break;
    }
    const QString color = QString::fromStdString(colorName(answer.color));
    return alpha ? color + QStringLiteral(" and its own see-through pixels") : color;
}

} // namespace

TTransChooseForm::TTransChooseForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TransChooseForm"));
    setWindowTitle(kCaption);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAccessibleName(QStringLiteral("Image"));
    ScrollBox1->setFocusPolicy(Qt::NoFocus); // the picture itself takes the keys
    // The picture sets its own size in rebuildImage(); a resizable area would replace it with the
    // viewport's.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture's clear pixels let this ground show through, so the viewport has to fill itself
    // with it.
    QPalette ground = ScrollBox1->viewport()->palette();
    ground.setColor(QPalette::Window,
                    QColor(redOf(kBackground), greenOf(kBackground), blueOf(kBackground)));
    ScrollBox1->viewport()->setPalette(ground);
    ScrollBox1->viewport()->setAutoFillBackground(true);

    Image = new TransparentImage;
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAccessibleName(
        QStringLiteral("Click the transparent color, or pick it with the arrow keys and Space"));
    ScrollBox1->setWidget(Image);
    connect(Image, &TransparentImage::clicked, this, &TTransChooseForm::ImageClick);

    DescPanel = new ButtonPanel(this, *this);
    NoColorBtn->setAccessibleDescription(QStringLiteral("Every opaque pixel is shown"));
    connect(NoColorBtn, &QPushButton::clicked, this, &TTransChooseForm::NoColorBtnClick);
    // Keeps the panel's text and the scroll position in step with the pixel cursor, with 8 pixels
    // of its surroundings in view.
    connect(Image, &TransparentImage::cursorChanged, this, [this] {
        PixelLbl->setText(Image->cursorText());
        const QPoint at = Image->cursorPixel();
        ScrollBox1->ensureVisible(at.x(), at.y(), 8, 8);
    });
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ScrollBox1);
    layout->addWidget(DescPanel);
    // Until the window system tells the frame, the outer size is taken as the client size.
    resize(outerSizeOnScreen());
}

// 560 x 426, or the screen's room where it has less (a small screen, a large scale).
QSize TTransChooseForm::outerSizeOnScreen() const {
    const QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QSize wanted(kOuterWidth, kOuterHeight);
    // Each dimension is limited by itself: with 1024 x 400 available, 560 x 426 becomes 560 x 400.
    return on != nullptr ? wanted.boundedTo(on->availableGeometry().size()) : wanted;
}

// Centred on its owner, but wholly on the screen, so that OK can always be reached.
void TTransChooseForm::moveOntoScreen() {
    const QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (on == nullptr) {
        return;
    }
    const QRect room = on->availableGeometry();
    const QRect frame = frameGeometry();
    // The left and top limits are applied last, so a window larger than the screen still shows its
    // top-left corner. QRect::right() is the last pixel inside, hence the + 1: on a screen 1920
    // wide from 0, a frame 560 wide at 1500 moves to 1360.
    const int x = std::max(room.left(), std::min(frame.x(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.y(), room.bottom() + 1 - frame.height()));
    move(pos() + QPoint(x, y) - frame.topLeft());
}

void TTransChooseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Once the size has been fitted, later openings keep whatever size the user gave the window.
    if (!outerSizeFitted_) {
        // The frame is known only once the window is on screen.
        QTimer::singleShot(kFrameWait, this, &TTransChooseForm::fitOuterSize);
    }
}

void TTransChooseForm::fitOuterSize() {
    // size() leaves the frame out. If the frame adds 16 x 39, the client area becomes 544 x 387.
    // An empty difference leaves the flag unset, so the next show tries again.
    const QSize frame = frameGeometry().size() - size();
    if (!frame.isEmpty()) {
        outerSizeFitted_ = true;
        resize(outerSizeOnScreen() - frame);
        moveOntoScreen();
    }
}

std::optional<ChooserAnswer> TTransChooseForm::chooseTransparency(const Bitmap& working,
                                                                  const ChooserOffer& offer,
                                                                  const QWidget* owner,
                                                                  const QString& fileName) {
    fileName_ = fileName; // with many files in a run, the user must see which one this is
    // Must come before sayAnswer(), which reads the starting answer, the palette and the offer
    // from the picture.
    Image->setPicture(working, offer);
    sayAnswer();
    if (owner != nullptr) {
        centreOn(*this, *owner);
        moveOntoScreen();
    }
    OkBtn->setFocus();
    if (!modalDialogs().execDialogBesideOthers(*this)) {
        return std::nullopt;
    }
    return answer();
}

void TTransChooseForm::ImageClick(QPoint position) {
    // Picks from the keyboard arrive here too. A position outside the picture gives no answer, and
    // the current one stays.
    if (const std::optional<ChooserAnswer> picked = Image->answerAt(position)) {
        setAnswer(*picked);
    }
}

void TTransChooseForm::NoColorBtnClick() {
    setAnswer({ChooserAnswer::noColor});
}

const ChooserAnswer& TTransChooseForm::answer() const {
    return Image->answer();
}

QString TTransChooseForm::choiceText() const {
    // Reads the picture's own 8-bit copy and offer, not the caller's, so that the words match what
    // is drawn. A missing entry 0 counts as black, as it does in the drawing.
    const Palette& palette = Image->picture().palette();
    const Color entryZero = palette.empty() ? kBlack : palette[0].color();
    return QStringLiteral("See-through: ") + answerWords(answer(), Image->offer(), entryZero);
}

void TTransChooseForm::setAnswer(const ChooserAnswer& answer) {
    // Choosing the same again redraws nothing. Otherwise the picture must have the new answer
    // before sayAnswer() reads it back.
    if (answer != Image->answer()) {
        Image->setAnswer(answer);
        sayAnswer();
    }
}

void TTransChooseForm::sayAnswer() {
    const QString choice = choiceText();
    QString caption = kCaption;
    if (!fileName_.isEmpty()) {
        caption += QStringLiteral(" - ") + fileName_;
    }
    setWindowTitle(caption + QStringLiteral(" - ") + choice);
    ChoiceLbl->setText(choice);
    // The button that has the focus when the chooser opens tells a screen reader the start.
    OkBtn->setAccessibleDescription(choice);
}

void TTransChooseForm::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject the dialog on Esc. Other keys still reach it, such as Enter for the
    // default button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pelmora
