/*
 * Completes an error text's punctuation and shows it over the active window.
 */
#include "gui/services/ErrorBox.h"

#include "gui/services/ModalDialogs.h"

#include <QApplication>

namespace pelmora {

QString messageWithFullStop(const QString& message) {
    // Compares character codes: a final "d" gets a full stop, while ".", "!" and ")" do not.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

void showUnhandledException(const QString& message) {
    modalDialogs().showError(QApplication::activeWindow(), kApplicationTitle,
                             messageWithFullStop(message));
}

} // namespace pelmora
