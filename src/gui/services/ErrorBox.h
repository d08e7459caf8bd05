#pragma once

#include <QString>

namespace pelmora {

inline const QString kApplicationTitle = QStringLiteral("Pelmora 2000");

// The error text as the user sees it: a full stop is added when the last character sorts
// after the full stop.
QString messageWithFullStop(const QString& message);

// Shows the message of an exception that ended what the user asked for (an event handler,
// an import run) in an error box titled with the application title.
void showUnhandledException(const QString& message);

} // namespace pelmora
