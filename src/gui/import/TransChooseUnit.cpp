#include "gui/import/TransChooseUnit.h"

#include "gui/import/TransChooseUnitImage.h"
#include "gui/services/ModalDialogs.h"
#include "gui/services/WindowPlacement.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {

TTransChooseForm* TransChooseForm = nullptr;

namespace {

const QString kCaption = QStringLiteral("Choose transparent color");

constexpr int kPanelHeight = 40;

// The panel keeps its OK button 8 pixels from its right edge as the window is resized, and
// the pixel cursor's text in the room left of it.
class ButtonPanel : public QWidget {
public:
    ButtonPanel(QWidget* parent, QPushButton*& button, QLabel*& label) : QWidget(parent) {
        setObjectName(QStringLiteral("DescPanel"));
        setFixedHeight(kPanelHeight);
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("PixelLbl"));
        button = new QPushButton(QStringLiteral("&OK"), this);
        button->setObjectName(QStringLiteral("OkBtn"));
        button->resize(73, 25);
        button_ = button;
        label_ = label;
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        button_->move(width() - 8 - button_->width(), 8);
        label_->setGeometry(8, 8, std::max(0, button_->x() - 16), button_->height());
    }

private:
    QPushButton* button_ = nullptr;
    QLabel* label_ = nullptr;
};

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
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

    DescPanel = new ButtonPanel(this, OkBtn, PixelLbl);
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
    resize(kOuterWidth, kOuterHeight);
}

void TTransChooseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!outerSizeFitted_) {
        // The frame is known only once the window is on screen.
        QTimer::singleShot(kFrameWait, this, &TTransChooseForm::fitOuterSize);
    }
}

void TTransChooseForm::fitOuterSize() {
    const QSize frame = frameGeometry().size() - size();
    if (!frame.isEmpty()) {
        outerSizeFitted_ = true;
        resize(QSize(kOuterWidth, kOuterHeight) - frame);
    }
}

bool TTransChooseForm::chooseTransparentColor(Bitmap& working, const QWidget* owner,
                                              const QString& fileName,
                                              const SeeThroughMask& seeThrough) {
    // With many files in a run, the user must see which one this is.
    setWindowTitle(fileName.isEmpty() ? kCaption : kCaption + QStringLiteral(" - ") + fileName);
    Image->setPicture(working, seeThrough);
    if (owner != nullptr) {
        centreOn(*this, *owner);
    }
    OkBtn->setFocus();
    if (!modalDialogs().execDialog(*this)) {
        return false;
    }
    working.setTransparentColor(transparentColor());
    working.setTransparent(true);
    return true;
}

void TTransChooseForm::ImageClick(QPoint position) {
    const Bitmap& picture = Image->picture();
    if (position.x() >= 0 && position.y() >= 0 && position.x() < picture.width() &&
        position.y() < picture.height() && !Image->seeThrough(position)) {
        Image->setTransparentColor(picture.pixel(position.x(), position.y()));
    }
}

Color TTransChooseForm::transparentColor() const {
    return Image->picture().transparentColor();
}

void TTransChooseForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pelmora
