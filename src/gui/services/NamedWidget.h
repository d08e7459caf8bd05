#pragma once

#include <QObject>
#include <QString>

namespace pelmora {

// A new widget with its object name, the name tests and the accessibility tree find it by.
template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace pelmora
