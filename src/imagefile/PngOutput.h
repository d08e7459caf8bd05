#pragma once

#include "imagefile/PngFilter.h"
#include "platform/Bitmap.h"
#include "platform/ByteSink.h"

#include <cstddef>
#include <string>

namespace pelmora {

// How a PNG lays out the palette and the rows.
enum class PngLayout {
    // All 256 palette entries; each row filtered with the predictor that scores best.
    standard,
    // The palette up to the last entry a pixel or the transparent colour uses, rows
    // unfiltered (palette indices are no samples that predictors can guess) and deflated
    // as deflateIndices does: the smaller file.
    compact,
};

// Writes a working bitmap as an 8-bit indexed-colour PNG: IHDR, PLTE, tRNS only when the
// bitmap's transparent flag is set, the rows as one zlib stream cut into IDAT chunks, IEND.
// Nothing else, since the game engine reads only this.
class PngEncoder {
public:
    static constexpr std::size_t IdatChunkSize = 65535;

    // Throws EInvalidGraphic for anything but a non-empty 8-bit bitmap with 256 colours.
    // The bitmap must outlive the encoder.
    explicit PngEncoder(const Bitmap& bitmap);

    void setLayout(PngLayout layout);
    // Overrides the layout's filters.
    void setRowFilters(PngFilterSet filters) { rowFilters_ = filters; }
    // Throws EInvalidGraphicOperation for a level outside 0..9.
    void setDeflateLevel(int level);

    void save(ByteSink& sink) const;

private:
    void writeHeader(ByteSink& sink) const;
    void writePalette(ByteSink& sink) const;
    void writeTransparency(ByteSink& sink) const;
    void writeImageData(ByteSink& sink) const;
    int transparentEntry() const;
    std::size_t paletteEntries() const;

    const Bitmap& bitmap_;
    PngLayout layout_ = PngLayout::standard;
    PngFilterSet rowFilters_ = kAllPredictors;
    int deflateLevel_ = 9;
};

// Creates or replaces `path` with the working bitmap as a PNG file (zlib level 0..9). The
// file is replaced only when completely written; any failure raises an exception.
void SaveAsPNG(const Bitmap& bitmap, const std::string& path, int level);

} // namespace pelmora
