/*
 * Overloads of PrintTo, which GoogleTest finds by the argument's type when it prints a value. They
 * sit outside the project's namespace, beside the Qt types, so that this lookup reaches them.
 */
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt strings and geometry in GoogleTest assertions.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " × " << size.height();
}

// Size comes first: QRect(1, 2, 30, 40) prints as 30 × 40 at (1, 2).
inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << " × " << rect.height() << " at (" << rect.x() << ", " << rect.y()
         << ')';
}
