#pragma once

#include <QApplication>
#include <QString>

namespace pelmora {

inline const QString kApplicationTitle = QStringLiteral("Pelmora 2000");
// The text size the fixed window layouts are made for.
constexpr int kUiFontPixels = 11;

// The error text as the user sees it: a full stop is added when the last character sorts
// after the full stop.
QString messageWithFullStop(const QString& message);

// The application object. Its event dispatch is the one place where an exception that
// escapes an event handler is caught: the message goes to an error box titled with the
// application title, and the event loop goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the message of an exception that reached the top of an event handler.
void showUnhandledException(const QString& message);

} // namespace pelmora
