// Anchors the exception classes in one object file, with the helpers that throw them.
#include "platform/Exceptions.h"

#include "platform/Text.h"

#include <cstring>

namespace pelmora {

void throwWriteError(const std::string& path, int error) {
    throw EWriteError(
        formatText("Datei %s kann nicht geschrieben werden. %s", {path, std::strerror(error)}));
}

} // namespace pelmora
