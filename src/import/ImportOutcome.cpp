/*
 * Fills a message's "%s" with the last component of a path, leaving out its folders.
 */
#include "import/ImportOutcome.h"

#include "platform/Paths.h"
#include "platform/Text.h"

namespace pelmora {

std::string fileMessage(const char* format, const std::string& path) {
    return formatText(format, {lastPathComponent(path)});
}

} // namespace pelmora
