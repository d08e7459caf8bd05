#include "import/EncodeOutput.h"

#include "platform/ByteSink.h"

namespace pelmora {

namespace {

// The classic palette writes the files it always wrote, all 256 entries and scored row
// filters, also where an image keeps its exact colours; the fitted palette gets the smaller
// file.
bool writesCompactly(const ImportSettings& settings) {
    return settings.quality != TPaletteQuality::classic;
}

} // namespace

std::optional<std::vector<std::uint8_t>> encodeWorkingBitmap(const Bitmap& working,
                                                             const ImportSettings& settings) {
    const OutputFormat* format = outputFormatOf(settings.fileType);
    if (format == nullptr) {
        return std::nullopt;
    }
    MemorySink sink;
    format->encode(working, settings.level(), writesCompactly(settings), sink);
    return sink.bytes();
}

} // namespace pelmora
