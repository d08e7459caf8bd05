#include "app/Application.h"

#include "gui/about/Logo.h"
#include "platform/Version.h"

#include <QFont>
#include <QIcon>

#include <exception>

namespace pelmora {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationTitle);
    setApplicationVersion(QString::fromUtf8(kProgramVersion));
    // The desktop ties the windows to the installed entry and its icon by this name. The
    // installed icon is an SVG, which Qt draws only with its SVG plugin; the logo drawn in
    // code stands in wherever the theme gives nothing Qt can draw.
    setDesktopFileName(QString::fromUtf8(kApplicationId));
    setWindowIcon(QIcon::fromTheme(QString::fromUtf8(kApplicationId), QIcon(programLogo())));
    // The windows have fixed pixel layouts; a desktop's larger default font would cut
    // captions such as those of the add-files dialog.
    QFont small = font();
    small.setPixelSize(kUiFontPixels);
    setFont(small);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showUnhandledException(QString::fromUtf8(e.what()));
    } catch (...) {
        showUnhandledException(QStringLiteral("Unknown error"));
    }
    return false;
}

} // namespace pelmora
