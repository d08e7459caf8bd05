// Anchors the exception classes in one object file, with the helpers that throw them.
#include "platform/Exceptions.h"

#include "platform/Text.h"

#include <cstring>

namespace pelmora {

std::string writeErrorMessage(const std::string& path, int error) {
    return formatText("Datei %s kann nicht geschrieben werden. %s", {path, std::strerror(error)});
}

void throwWriteError(const std::string& path, int error) {
    throw EWriteError(writeErrorMessage(path, error));
}

} // namespace pelmora
