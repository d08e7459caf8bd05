/*
 * Turns what a source says about transparency, and the user's choice, into colours and pixels.
 * markPaletteTransparency must run first, as it fills the palette colour and index that the other
 * functions read. A choice then resolves either to pixels matched by index or to a colour.
 */
#include "import/SourceTransparency.h"

#include "import/KeepTransparentPixels.h"

namespace pelmora {

void markPaletteTransparency(const TransparencyFacts& facts, SourceImage& source) {
    const bool indexed =
        source.bitmap->pixelFormat() != PixelFormat::pf24bit && !source.bitmap->palette().empty();
    if (facts.transparentColor) {
        source.paletteColor = facts.transparentColor;
        // The index is kept only while the bitmap still has a palette to which it can refer; the
        // colour is kept either way.
        source.paletteIndex = indexed ? facts.transparentIndex : std::nullopt;
    } else if (facts.ownPalette && indexed) {
        // Entry 0 exists here, because `indexed` requires a palette that is not empty.
        source.paletteColor = source.bitmap->palette()[0].color();
        source.paletteIndex = 0;
    }
}

std::vector<bool> pixelsToKeepTransparent(const SourceImage& source,
                                          const TransparentChoice& choice) {
    // Matching by index spares pixels that show the same colour through another palette entry.
    if (choice.kind != TransparentChoice::fromSource || !source.paletteIndex) {
        return {};
    }
    return pixelsAtIndex(*source.bitmap, *source.paletteIndex);
}

std::optional<Color> chosenTransparentColor(const SourceImage& source,
                                            const TransparentChoice& choice) {
    switch (choice.kind) {
    case TransparentChoice::fromSource:
        // The game draws entry 0 and ignores tRNS, so a palette outranks the key colour.
        return source.paletteColor ? source.paletteColor : source.keyColor;
    case TransparentChoice::choose: // the chooser starts from where first-entry does
    case TransparentChoice::firstEntry:
        return source.keyColor;
    case TransparentChoice::topLeft:
        return source.topLeftColor;
    case TransparentChoice::given:
        return choice.color;
    }
    return std::nullopt;
}

std::optional<Color> colorToLeaveOut(const SourceImage& source, const TransparentChoice& choice) {
    const StraightImage& straight = source.straight;
    switch (choice.kind) {
    case TransparentChoice::topLeft:
        // The mask is read only for a source with alpha; for other kinds the corner's colour is
        // taken without looking at it.
        if (straight.kind == TOwnTransparency::alpha && straight.seeThrough.at(0, 0)) {
            return std::nullopt;
        }
        return straight.colors.pixel(0, 0);
    case TransparentChoice::fromSource:
    case TransparentChoice::choose:
    case TransparentChoice::firstEntry:
    case TransparentChoice::given:
        break;
    }
    // Black stands in when the choice yields no colour, for instance `firstEntry` on a source
    // without a key colour.
    return chosenTransparentColor(source, choice).value_or(kBlack);
}

} // namespace pelmora
