#include "app/Application.h"

#include <QFont>

#include <exception>

namespace pelmora {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationTitle);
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
