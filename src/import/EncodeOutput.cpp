#include "import/EncodeOutput.h"

#include "platform/ByteSink.h"

namespace pelmora {

namespace {

// The classic palette with every image reduced writes the files it always wrote, byte for
// byte; every other choice gets the smaller file.
bool writesCompactly(const ImportSettings& settings) {
    return settings.quality != TPaletteQuality::classic || settings.reduce != TReduceMode::always;
}

} // namespace

std::optional<std::vector<std::uint8_t>> EncodeWorkingBitmap(const Bitmap& working,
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
