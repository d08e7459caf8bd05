#include "app/Application.h"

#include "ui/ModalDialogs.h"

#include <exception>

namespace pelmora {

QString messageWithFullStop(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void showUnhandledException(const QString& message) {
    modalDialogs().showError(QApplication::activeWindow(), kApplicationTitle,
                             messageWithFullStop(message));
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kApplicationTitle);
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
