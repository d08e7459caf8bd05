#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace pelmora {

// File paths cross between Qt and the standard-library layers in the file system's own
// encoding, so that names that are not valid UTF-8 still open.
inline std::string toNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

inline QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace pelmora
