#include "gui/about/AboutUnit.h"

#include "gui/about/LibraryVersions.h"
#include "gui/about/Logo.h"
#include "platform/Version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

namespace pelmora {

TAboutForm* AboutForm = nullptr;

namespace {

// The program's one typeface, at a size of this window's own.
QFont typefaceAt(int pixelSize) {
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

} // namespace

QString TAboutForm::othersText() {
    QString text = QStringLiteral("Used libraries:");
    for (const LibraryCredit& library : linkedLibraries()) {
        text += QStringLiteral("\n%1\n    %2").arg(library.name, library.authors);
    }
    return text;
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About Pelmora 2000"));
    setFixedSize(313, 223);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    colors.setColor(QPalette::WindowText, Qt::black);
    setPalette(colors);
    setFont(typefaceAt(16));

    NameLbl = addLabel(this, "NameLbl", QStringLiteral("Pelmora 2000"), {8, 8, 296, 40});
    NameLbl->setFont(typefaceAt(40));
    Logo = addLabel(this, "Logo", QString(), {8, 48, 129, 129});
    Logo->setPixmap(programLogo());
    // Below the name's box: higher up, the name's digits ran into the copyright sign.
    CopyLbl =
        addLabel(this, "CopyLbl", QStringLiteral("© 2026 the Pelmora team"), {147, 48, 158, 16});
    CopyLbl->setFont(typefaceAt(11));
    // In the free space between the badge and the button.
    VersionLbl = addLabel(this, "VersionLbl",
                          QStringLiteral("Version %1").arg(QString::fromUtf8(kProgramVersion)),
                          {144, 192, 76, 16});
    VersionLbl->setFont(typefaceAt(11));

    // More libraries than lines fit, so the list scrolls inside its place.
    auto* othersArea = new QScrollArea(this);
    othersArea->setGeometry(144, 64, 161, 113);
    othersArea->setFrameShape(QFrame::NoFrame);
    othersArea->setWidgetResizable(true);
    OthersLbl = new QLabel(othersText());
    OthersLbl->setObjectName(QStringLiteral("OthersLbl"));
    OthersLbl->setWordWrap(true);
    OthersLbl->setFont(typefaceAt(12));
    OthersLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    othersArea->setWidget(OthersLbl);

    PoweredBy = addLabel(this, "PoweredBy",
                         QStringLiteral("<a href=\"https://www.qt.io/\">Built with Qt</a>"),
                         {8, 184, 129, 31});
    PoweredBy->setFont(typefaceAt(12));
    PoweredBy->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(PoweredBy, &QLabel::linkActivated, this, &TAboutForm::poweredByClick);

    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(226, 186, 77, 27);
    CloseBtn->setDefault(true);
    // The window opens on Close, not on the library list that comes first in the tab order.
    CloseBtn->setFocus();
    connect(CloseBtn, &QPushButton::clicked, this, &TAboutForm::CloseBtnClick);
}

void TAboutForm::CloseBtnClick() {
    close();
}

void TAboutForm::poweredByClick() {
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://www.qt.io/")));
}

} // namespace pelmora
