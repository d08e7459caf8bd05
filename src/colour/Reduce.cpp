#include "colour/Reduce.h"

#include "colour/ColorLookup.h"
#include "colour/DIB.h"
#include "colour/Octree.h"

#include <algorithm>
#include <optional>

namespace pelmora {

namespace {

PaletteEntry greyEntry(int v) {
    return {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 0};
}

Palette greyPalette(std::initializer_list<int> levels) {
    std::vector<PaletteEntry> entries;
    for (int v : levels) {
        entries.push_back(greyEntry(v));
    }
    return Palette(std::move(entries));
}

Palette grey256Palette() {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        entries.push_back(greyEntry(i));
    }
    return Palette(std::move(entries));
}

Palette cubePalette() {
    std::vector<PaletteEntry> entries;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                entries.push_back(
                    {std::uint8_t(51 * r), std::uint8_t(51 * g), std::uint8_t(51 * b), 0});
            }
        }
    }
    return Palette(std::move(entries));
}

// Bits outside 0 .. 8 would ask for no colours or more than a palette holds.
int octreeColors(std::int32_t reductionBits) {
    return 1 << std::clamp(reductionBits, 0, 8);
}

std::optional<Palette> makePalette(TReductionKind kind, TDIBReader& reader,
                                   std::int32_t reductionBits, const Palette* givenPalette) {
    switch (kind) {
    case rkSystem20:
        return Palette::systemPalette();
    case rkHalftone:
        return Palette::halftonePalette();
    case rkGray4:
        return greyPalette({0, 128, 192, 255});
    case rkBlackWhite:
        return greyPalette({0, 255});
    case rkGray256:
        return grey256Palette();
    case rkCube216:
        return cubePalette();
    case rkOctree:
        return BuildOctreePalette(reader, octreeColors(reductionBits), 8, false);
    case rkOctreeSystem:
        return BuildOctreePalette(reader, 256, 8, true);
    case rkGivenPalette:
        return givenPalette ? *givenPalette : Palette();
    default:
        return std::nullopt;
    }
}

std::unique_ptr<TColorLookup> makeColorLookup(TReductionKind kind, const Palette& palette) {
    switch (kind) {
    case rkBlackWhite:
        return std::make_unique<TMonochromeLookup>();
    case rkGray256:
        return std::make_unique<TGrayScaleLookup>();
    case rkCube216:
        return std::make_unique<TNetscapeColorLookup>();
    default:
        return std::make_unique<TFastColorLookup>(palette);
    }
}

} // namespace

std::unique_ptr<Bitmap> ReduceToPalette(Bitmap& source, TReductionKind reductionKind,
                                        TDitherKind ditherKind, std::int32_t reductionBits,
                                        const Palette* givenPalette) {
    auto result = std::make_unique<Bitmap>();
    if (reductionKind == rkNone) {
        *result = source;
        result->setPixelFormat(PixelFormat::pf24bit);
        return result;
    }
    // Released in reverse order: the writer before the palette it points to, the engine
    // before its matcher.
    TDIBReader reader(source, PixelFormat::pf24bit);
    const std::optional<Palette> palette =
        makePalette(reductionKind, reader, reductionBits, givenPalette);
    if (!palette) {
        return result;
    }
    auto matcher = makeColorLookup(reductionKind, *palette);
    if (matcher->ColorCount() == 0) {
        return result;
    }
    auto engine = makeDitherEngine(ditherKind, source.width(), *matcher);
    if (!engine) {
        return result;
    }
    TDIBWriter writer(*result, PixelFormat::pf8bit, source.width(), source.height(), &*palette);
    for (int row = 0; row < source.height(); ++row) {
        engine->DitherRow(reader.RowAddress(row), writer.RowAddress(row));
        engine->NextRow();
    }
    // The cache and error rows go before the image is handed over.
    engine.reset();
    matcher.reset();
    writer.StoreIntoBitmap();
    return result;
}

} // namespace pelmora
