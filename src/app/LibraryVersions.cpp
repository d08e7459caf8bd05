#include "app/LibraryVersions.h"

#include <QtGlobal>

#include <cstdio>
#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace pelmora {

namespace {

// libjpeg has no version call; its message table carries the library's own version text.
QString jpegVersion() {
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    if (errors.jpeg_message_table != nullptr && JMSG_VERSION <= errors.last_jpeg_message) {
        return QString::fromLatin1(errors.jpeg_message_table[JMSG_VERSION]).simplified();
    }
    return QString::number(JPEG_LIB_VERSION);
}

QString pngVersion() {
    const png_uint_32 v = png_access_version_number(); // e.g. 10639
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}

} // namespace

QList<LibraryCredit> linkedLibraries() {
    return {
        {QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())),
         QStringLiteral("The Qt Company and contributors")},
        {QStringLiteral("libpng %1").arg(pngVersion()),
         QStringLiteral("G. Randers-Pehrson, C. Reese et al.")},
        {QStringLiteral("libjpeg %1").arg(jpegVersion()),
         QStringLiteral("Independent JPEG Group, libjpeg-turbo")},
        // giflib offers no run-time version query; its header describes the linked library.
        {QStringLiteral("giflib %1.%2.%3").arg(GIFLIB_MAJOR).arg(GIFLIB_MINOR).arg(GIFLIB_RELEASE),
         QStringLiteral("G. Vanem, E. S. Raymond et al.")},
        {QStringLiteral("zlib %1").arg(QString::fromLatin1(zlibVersion())),
         QStringLiteral("J.-l. Gailly, M. Adler")},
    };
}

} // namespace pelmora
