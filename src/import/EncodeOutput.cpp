#include "import/EncodeOutput.h"

#include "platform/ByteSink.h"

namespace pelmora {

std::optional<std::vector<std::uint8_t>> EncodeWorkingBitmap(const Bitmap& working,
                                                             const ImportSettings& settings) {
    const OutputFormat* format = outputFormatOf(settings.fileType);
    if (format == nullptr) {
        return std::nullopt;
    }
    MemorySink sink;
    format->encode(working, settings.level(), sink);
    return sink.bytes();
}

} // namespace pelmora
