/*
 * Maps zlib result codes to exceptions; Z_STREAM_END also throws, so callers must handle it
 * beforehand.
 */
#include "imagefile/ZlibError.h"

#include "platform/Exceptions.h"

#include <zlib.h>

namespace pelmora {

void checkZlib(int result) {
    if (result == Z_MEM_ERROR) {
        throw EOutOfMemory("Zu wenig Arbeitsspeicher");
    }
    if (result != Z_OK) {
        throw EZlibError("Fehler");
    }
}

} // namespace pelmora
