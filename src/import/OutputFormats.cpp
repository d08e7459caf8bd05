/*
 * Describes the output file types in one table and looks rows up by enum value or by command-line
 * name, each encoder being adapted to a shared signature so that a row can be used without knowing
 * its format.
 */
#include "import/OutputFormats.h"

#include "imagefile/IndexedPng.h"
#include "imagefile/PngOutput.h"
#include "imagefile/XYZFormat.h"
#include "platform/Text.h"

#include <string>
#include <vector>

namespace pelmora {

namespace {

void encodePng(const Bitmap& working, int level, bool compact, ByteSink& sink) {
    PngEncoder encoder(working);
    encoder.setLayout(compact ? PngLayout::compact : PngLayout::standard);
    encoder.setDeflateLevel(level);
    encoder.save(sink);
}

// The format has one layout.
void encodeXyz(const Bitmap& working, int level, bool, ByteSink& sink) {
    writeXYZ(working, level, sink);
}

} // namespace

// Rows must stand in enum order, since outputFormatOf uses the enum value as the index.
const std::array<OutputFormat, kOutputFormatCount> kOutputFormats = {{
    {TImportFileType::png, ".png", "png", ".png", "PNG com&pression", 0, 9, 9, &encodePng,
     &readIndexedPng},
    {TImportFileType::xyz, ".xyz", "xyz", ".xyz", "XYZ com&pression", 0, 3, 3, &encodeXyz,
     &readXYZ},
}};

const OutputFormat* outputFormatOf(TImportFileType type) {
    const auto index = std::size_t(type);
    // A value such as 2 fails the bounds test, and a negative one turns into a huge index and
    // fails it too. The type test gives nullptr, not the wrong row, if the table falls out of
    // order.
    if (index >= kOutputFormats.size() || kOutputFormats[index].type != type) {
        return nullptr;
    }
    return &kOutputFormats[index];
}

std::optional<TImportFileType> fileTypeFromName(std::string_view name) {
    for (const OutputFormat& format : kOutputFormats) {
        if (equalsIgnoreCase(name, format.name)) {
            return format.type;
        }
    }
    return std::nullopt;
}

std::string fileTypeNames(const char* separator, const char* last) {
    std::vector<std::string> names;
    for (const OutputFormat& format : kOutputFormats) {
        names.emplace_back(format.name);
    }
    return joinedList(names, separator, last);
}

} // namespace pelmora
