#pragma once

#include "platform/Bitmap.h"
#include "platform/ByteSink.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelmora {

// The file types an import writes; the index of the dialog's "Import file type" choice.
enum class TImportFileType { png = 0, xyz = 1 };

// Everything the dialog, the command line and the import need to know of one output file
// type. Adding a type is one row of kOutputFormats plus its encoder.
struct OutputFormat {
    TImportFileType type;
    const char* extension; // with the dot, as the game looks it up
    const char* name;      // the command line's name, also the dialog's page name in capitals
    const char* caption;   // the dialog's radio button
    const char* compressionCaption;
    int minLevel;
    int maxLevel;
    int defaultLevel;
    // `compact`: as small as the game allows, rather than as the classic writer did.
    void (*encode)(const Bitmap& working, int level, bool compact, ByteSink& sink);
    // Reads an encoded file back as the game does: its indices and its palette as stored.
    Bitmap (*decode)(std::span<const std::uint8_t> file);

    constexpr bool acceptsLevel(int level) const { return level >= minLevel && level <= maxLevel; }
};

inline constexpr std::size_t kOutputFormatCount = 2;

// In TImportFileType order.
extern const std::array<OutputFormat, kOutputFormatCount> kOutputFormats;

// The row of a file type; nullptr for a type without one.
const OutputFormat* outputFormatOf(TImportFileType type);

// The file type of a command-line name ("png", "XYZ"), or nothing.
std::optional<TImportFileType> fileTypeFromName(std::string_view name);

// "png or xyz", for messages and help.
std::string fileTypeNames(const char* separator, const char* last);

} // namespace pelmora
