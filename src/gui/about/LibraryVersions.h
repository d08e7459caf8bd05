#pragma once

#include <QString>
#include <QStringList>

namespace pelmora {

struct LibraryCredit {
    QString name; // with the version the library reports
    QString authors;
};

// The libraries the program links, each with the version it reports when running.
QList<LibraryCredit> linkedLibraries();

} // namespace pelmora
