/*
 * Turns an image into an 8-bit one in two stages: the reduction kind selects a palette, then a
 * dither engine maps each row to palette indices through a colour lookup. One reader serves both
 * stages, feeding the octree when the palette comes from the image and then the row loop. With a
 * mask, the palette gets one more entry for the see-through pixels, and rows that contain such
 * pixels take the engine's masked scan. The lookup must outlive the engine built on it, and the
 * palette the writer that points to it.
 */
#include "colour/Reduce.h"

#include "colour/ColorLookup.h"
#include "colour/DIB.h"
#include "colour/Octree.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <optional>

namespace pelmora {

namespace {

PaletteEntry greyEntry(int v) {
    return {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 0};
}

// Keeps the order of the levels, so a level's position in the list becomes its palette index: with
// {0, 255}, black is 0 and white is 1.
Palette greyPalette(std::initializer_list<int> levels) {
    std::vector<PaletteEntry> entries;
    for (int v : levels) {
        entries.push_back(greyEntry(v));
    }
    return Palette(std::move(entries));
}

// Entry i is grey i. TGrayScaleLookup is built without seeing this palette, so its indices depend
// on this order.
Palette grey256Palette() {
    std::vector<PaletteEntry> entries;
    for (int i = 0; i < 256; ++i) {
        entries.push_back(greyEntry(i));
    }
    return Palette(std::move(entries));
}

// Blue varies fastest, so a colour's index is 36 * r + 6 * g + b: steps 1, 2, 3 give entry 51, the
// colour (51, 102, 153). TNetscapeColorLookup is not handed the palette, so changing the loop
// order here would make its indices show other colours.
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
    // 4 bits give 16 colours; 12 is clamped to 8 and gives 256, and -3 is clamped to 0 and gives
    // 1.
    return 1 << std::clamp(reductionBits, 0, 8);
}

// Nothing is returned for a kind without a case, which is different from an empty palette: a
// missing given palette yields the latter, and reduceRows then stops at the colour count. The
// reader is used by the octree kinds alone.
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

// The three lookups made without the palette assume its fixed order. An entry appended for
// see-through pixels does not disturb them, since it comes after the colours they know.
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

// A palette with one entry more, repeating entry 0, for the see-through pixels.
TReservedPalette withEntryAppended(Palette palette) {
    // Up to 255 entries may come in, so the new index is at most 255 and fits a byte. The 20
    // system colours get index 20, while the 256 greys are refused here.
    if (palette.size() >= Palette::kMaxEntries) {
        throw EInvalidGraphicOperation("The palette has no entry left for see-through pixels");
    }
    std::vector<PaletteEntry> entries = palette.entries();
    // Read before the push, when the size is still the index of the entry about to be added.
    const auto reserved = std::uint8_t(entries.size());
    entries.push_back(entries.empty() ? PaletteEntry{} : entries[0]);
    return {Palette(std::move(entries)), reserved};
}

// The octree builders set an entry aside themselves, so they bypass the appending: 8 bits ask for
// 256 colours, of which 255 go to the octree and entry 255 is kept.
std::optional<TReservedPalette> makeMaskedPalette(TReductionKind kind, TDIBReader& reader,
                                                  const SeeThroughMask& seeThrough,
                                                  std::int32_t reductionBits,
                                                  const Palette* givenPalette) {
    switch (kind) {
    case rkOctree:
        return BuildOctreePalette(reader, seeThrough, octreeColors(reductionBits), 8, false);
    case rkOctreeSystem:
        return BuildOctreePalette(reader, seeThrough, 256, 8, true);
    default: {
        std::optional<Palette> palette = makePalette(kind, reader, reductionBits, givenPalette);
        // An empty palette has to stop here. Appending to it would leave one entry, and the
        // reduction would no longer count as having no colours.
        if (!palette || palette->empty()) {
            return std::nullopt;
        }
        return withEntryAppended(std::move(*palette));
    }
    }
}

// Maps every row through the engine; rows with see-through pixels go through its masked
// scan, the others exactly as without a mask.
std::unique_ptr<Bitmap> reduceRows(Bitmap& source, TDIBReader& reader, TReductionKind kind,
                                   TDitherKind ditherKind, const Palette& palette,
                                   const SeeThroughMask* seeThrough, std::uint8_t seeThroughIndex) {
    auto result = std::make_unique<Bitmap>();
    auto matcher = makeColorLookup(kind, palette);
    // Both early returns come before the writer is created, so the caller gets a bitmap that was
    // never given a size.
    if (matcher->ColorCount() == 0) {
        return result;
    }
    auto engine = makeDitherEngine(ditherKind, source.width(), *matcher);
    if (!engine) {
        return result;
    }
    TDIBWriter writer(*result, PixelFormat::pf8bit, source.width(), source.height(), &palette);
    for (int row = 0; row < source.height(); ++row) {
        // A null row pointer stands for "no mask", so one loop serves both overloads.
        const std::uint8_t* hidden = seeThrough ? seeThrough->row(row) : nullptr;
        if (hidden &&
            std::any_of(hidden, hidden + source.width(), [](std::uint8_t h) { return h != 0; })) {
            engine->ditherRowMasked(reader.RowAddress(row), writer.RowAddress(row),
                                    {hidden, seeThroughIndex});
        } else {
            engine->ditherRow(reader.RowAddress(row), writer.RowAddress(row));
        }
        // Called after masked and unmasked rows alike, since the engine carries its state from one
        // row to the next.
        engine->NextRow();
    }
    // The cache and error rows go before the image is handed over.
    engine.reset();
    // Released after the engine, which was built on this lookup.
    matcher.reset();
    writer.StoreIntoBitmap();
    return result;
}

} // namespace

std::unique_ptr<Bitmap> ReduceToPalette(Bitmap& source, TReductionKind reductionKind,
                                        TDitherKind ditherKind, std::int32_t reductionBits,
                                        const Palette* givenPalette) {
    if (reductionKind == rkNone) {
        // The copy is converted, not the source, so with this kind the source keeps its pixel
        // format.
        auto result = std::make_unique<Bitmap>(source);
        result->setPixelFormat(PixelFormat::pf24bit);
        return result;
    }
    // Released in reverse order: the writer before the palette it points to.
    TDIBReader reader(source, PixelFormat::pf24bit);
    const std::optional<Palette> palette =
        makePalette(reductionKind, reader, reductionBits, givenPalette);
    if (!palette) {
        return std::make_unique<Bitmap>();
    }
    return reduceRows(source, reader, reductionKind, ditherKind, *palette, nullptr, 0);
}

TMaskedReduction ReduceToPalette(Bitmap& source, const SeeThroughMask& seeThrough,
                                 TReductionKind reductionKind, TDitherKind ditherKind,
                                 std::int32_t reductionBits, const Palette* givenPalette) {
    // Checked before the shortcut below, so a mask of the wrong size throws even if it marks
    // nothing.
    if (!seeThrough.empty() &&
        (seeThrough.width() != source.width() || seeThrough.height() != source.height())) {
        throw EInvalidGraphicOperation("The see-through mask does not fit the image");
    }
    // With rkNone no index is returned even if the mask marks pixels, because a 24-bit copy has no
    // palette entry to keep for them.
    if (reductionKind == rkNone || !seeThrough.any()) {
        return {ReduceToPalette(source, reductionKind, ditherKind, reductionBits, givenPalette),
                std::nullopt};
    }
    TDIBReader reader(source, PixelFormat::pf24bit);
    const std::optional<TReservedPalette> palette =
        makeMaskedPalette(reductionKind, reader, seeThrough, reductionBits, givenPalette);
    if (!palette) {
        return {std::make_unique<Bitmap>(), std::nullopt};
    }
    return {reduceRows(source, reader, reductionKind, ditherKind, palette->palette, &seeThrough,
                       palette->reserved),
            palette->reserved};
}

} // namespace pelmora
