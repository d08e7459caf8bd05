#include "gui/about/LibraryVersions.h"

#include <QtGlobal>

#include <cstdio>
#include <gif_lib.h>
#include <jerror.h>
#include <jpeglib.h>
#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

namespace pelmora {

namespace {

// libjpeg has no version call; its message table carries the version of the interface the
// running library offers, and libjpeg-turbo's header names the release built against.
QString jpegVersion() {
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    QString api = QString::number(JPEG_LIB_VERSION);
    if (errors.jpeg_message_table != nullptr && JMSG_VERSION <= errors.last_jpeg_message) {
        api = QString::fromLatin1(errors.jpeg_message_table[JMSG_VERSION]).section(' ', 0, 0);
    }
#ifdef LIBJPEG_TURBO_VERSION_NUMBER
    const int turbo = LIBJPEG_TURBO_VERSION_NUMBER; // e.g. 2001005
    return QStringLiteral("libjpeg-turbo %1.%2.%3 (libjpeg %4)")
        .arg(turbo / 1000000)
        .arg(turbo / 1000 % 1000)
        .arg(turbo % 1000)
        .arg(api);
#else
    return QStringLiteral("libjpeg %1").arg(api);
#endif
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
        {jpegVersion(), QStringLiteral("Independent JPEG Group, libjpeg-turbo")},
        // giflib offers no run-time version query; its header describes the linked library.
        {QStringLiteral("giflib %1.%2.%3").arg(GIFLIB_MAJOR).arg(GIFLIB_MINOR).arg(GIFLIB_RELEASE),
         QStringLiteral("G. Vanem, E. S. Raymond et al.")},
        {QStringLiteral("zlib %1").arg(QString::fromLatin1(zlibVersion())),
         QStringLiteral("J.-l. Gailly, M. Adler")},
        // Like giflib, libdeflate has no version call.
        {QStringLiteral("libdeflate %1").arg(QStringLiteral(LIBDEFLATE_VERSION_STRING)),
         QStringLiteral("E. Biggers")},
    };
}

} // namespace pelmora
