#include "import/OutputPath.h"

#include "platform/Paths.h"

namespace pelmora {

std::string ExtractNameStem(std::string_view path) {
    std::string name = lastPathComponent(path);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos) {
        name.resize(dot);
    }
    return name;
}

} // namespace pelmora
