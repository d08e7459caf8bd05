#pragma once

#include "gui/services/ErrorBox.h"

#include <QApplication>
#include <QString>

namespace pelmora {

// The text size the fixed window layouts are made for.
constexpr int kUiFontPixels = 11;

// The application object. Its event dispatch is the one place where an exception that
// escapes an event handler is caught: the message goes to an error box titled with the
// application title, and the event loop goes on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace pelmora
