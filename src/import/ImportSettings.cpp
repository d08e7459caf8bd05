/*
 * Keeps one compression level per output format and checks the choices of an import. The levels
 * start from the defaults in kOutputFormats and are read and set by file type. validate goes
 * through the choices one by one and throws at the first that is out of range, naming it in the
 * message.
 */
#include "import/ImportSettings.h"

#include "colour/DitherKinds.h"
#include "platform/Exceptions.h"

namespace pelmora {

namespace {

void require(bool valid, const std::string& option) {
    if (!valid) {
        throw Exception("Invalid import option: " + option + ".");
    }
}

std::string levelRange(const OutputFormat& format) {
    std::string name = format.name;
    for (char& c : name) {
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    return name + " compression " + std::to_string(format.minLevel) + " to " +
           std::to_string(format.maxLevel);
}

} // namespace

std::array<int, kOutputFormatCount> ImportSettings::defaultLevels() {
    std::array<int, kOutputFormatCount> levels{};
    for (std::size_t i = 0; i < kOutputFormats.size(); ++i) {
        // Filled by table row but read by file type value, so the rows of kOutputFormats must
        // stand in TImportFileType order.
        levels[i] = kOutputFormats[i].defaultLevel;
    }
    return levels;
}

int ImportSettings::levelOf(TImportFileType type) const {
    const auto index = std::size_t(type);
    return index < levels.size() ? levels[index] : 0;
}

void ImportSettings::setLevel(TImportFileType type, int level) {
    if (const auto index = std::size_t(type); index < levels.size()) {
        levels[index] = level;
    }
}

void ImportSettings::validate() const {
    require(isDitherKind(ditherKind), "dithering");
    require(isTransparentChoiceKind(transparent.kind), "transparent color");
    require(isReduceMode(reduce), "color reduction");
    require(isPaletteQuality(quality), "palette");
    require(isExistingFilesChoice(existingFiles), "existing files");
    require(isFitMode(fit), "fit");
    for (const OutputFormat& format : kOutputFormats) {
        // The level of every format is checked, not only that of the chosen file type, so a bad
        // level for another type fails too.
        require(format.acceptsLevel(levelOf(format.type)), levelRange(format));
    }
}

} // namespace pelmora
