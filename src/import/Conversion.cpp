#include "import/Conversion.h"

#include "colour/BestQuality.h"
#include "colour/ExactColors.h"
#include "colour/Reduce.h"
#include "imagefile/StraightImage.h"
#include "import/EncodeOutput.h"
#include "import/EntryZero.h"
#include "import/KeepTransparentPixels.h"
#include "import/SourceTransparency.h"
#include "import/Transparency.h"

#include <algorithm>

namespace pelmora {

namespace {

// Entry 0 is kept for see-through pixels, or for a colour no pixel has.
constexpr std::size_t kColorsBesideEntryZero = 255;

// The one place where an image whose colours do not fit gets its palette: the classic
// octree or the best-quality fit, as the settings say. An empty mask gives exactly the
// reduction of the whole image.
TMaskedReduction reduceColors(Bitmap& colors, const SeeThroughMask& seeThrough,
                              const ImportSettings& settings) {
    if (settings.quality == TPaletteQuality::classic) {
        return ReduceToPalette(colors, seeThrough, rkOctreeSystem, settings.ditherKind, 0, nullptr);
    }
    colors.setPixelFormat(PixelFormat::pf24bit); // as the classic reduction leaves it
    // A mask, even one without see-through pixels, keeps entry 0 out of the fit: the caller
    // gives it to see-through pixels or to a colour no pixel has.
    TMaskedReduction reduced{reduceBestQuality(colors, settings.ditherKind, seeThrough),
                             std::nullopt};
    if (!seeThrough.empty()) {
        reduced.seeThroughIndex = 0;
    }
    return reduced;
}

bool ownTransparency(const ImportSettings& settings) {
    return settings.transparent.kind == TransparentChoice::fromSource;
}

// The shown colours of `image` when there are at most `limit` and the settings keep them.
std::optional<std::vector<Color>> colorsToKeep(const Bitmap& image,
                                               const SeeThroughMask& seeThrough, std::size_t limit,
                                               const ImportSettings& settings) {
    if (settings.reduce != TReduceMode::exactWhenFits) {
        return std::nullopt;
    }
    if (image.pixelFormat() != PixelFormat::pf24bit) {
        Bitmap copy = image;
        copy.setPixelFormat(PixelFormat::pf24bit);
        return shownColorsOf(copy, seeThrough, limit);
    }
    return shownColorsOf(image, seeThrough, limit);
}

// Indexed art that is reduced: the engine's own rule, its entry 0 pixels at index 0
// whatever the reduction moved.
std::unique_ptr<Bitmap> reduceIndexedArt(SourceImage source, const ImportSettings& settings) {
    const std::vector<bool> keep = pixelsToKeepTransparent(source, settings.transparent);
    const std::optional<Color> entryZero = chosenTransparentColor(source, settings.transparent);
    source.straight = {};
    std::unique_ptr<Bitmap> working = std::move(reduceColors(*source.bitmap, {}, settings).image);
    working->setTransparentColor(entryZero.value_or(working->palette()[0].color()));
    MoveTransparentToFront(*working);
    if (!keep.empty()) {
        keepTransparentPixels(*working, keep);
    }
    return working;
}

// A reduction that leaves the see-through pixels out and gives them entry 0 alone; without
// any, no pixel keeps entry 0.
std::unique_ptr<Bitmap> reduceAroundSeeThrough(StraightImage& straight,
                                               const ImportSettings& settings) {
    // Entry 0 is never a shown colour here, so a source without see-through pixels still
    // leaves it out of the reduction.
    const SeeThroughMask allShown =
        straight.seeThrough.empty()
            ? SeeThroughMask(straight.colors.width(), straight.colors.height())
            : SeeThroughMask();
    TMaskedReduction reduced = reduceColors(
        straight.colors, straight.seeThrough.empty() ? allShown : straight.seeThrough, settings);
    if (reduced.seeThroughIndex) {
        swapWithEntryZero(*reduced.image, *reduced.seeThroughIndex);
    } else {
        freeEntryZero(*reduced.image);
    }
    return std::move(reduced.image);
}

// The see-through pixels at entry 0 alone, the shown ones in exactly `colors` where they
// were kept, else reduced around them.
std::unique_ptr<Bitmap> aroundSeeThrough(StraightImage& straight,
                                         const std::optional<std::vector<Color>>& colors,
                                         const ImportSettings& settings) {
    return colors ? remapExactly(straight.colors, straight.seeThrough, *colors, true)
                  : reduceAroundSeeThrough(straight, settings);
}

// The decision a working bitmap with its entry 0 in place carries out.
Conversion settled(std::unique_ptr<Bitmap> working, IndexZero indexZero, bool exact,
                   const ImportSettings& settings) {
    const Color entryZero = working->palette()[0].color();
    return {{indexZero, entryZero, exact ? std::nullopt : std::optional(settings.quality)},
            std::move(working),
            std::nullopt};
}

// With the source's own transparency: its see-through pixels at entry 0, the rest in
// their straight colours, exactly where they fit.
Conversion keepOwnTransparency(SourceImage source, const ImportSettings& settings) {
    StraightImage& straight = source.straight;
    const IndexZero indexZero =
        straight.kind == TOwnTransparency::none ? IndexZero::noPixel : IndexZero::ownSeeThrough;
    const auto colors =
        colorsToKeep(straight.colors, straight.seeThrough, kColorsBesideEntryZero, settings);
    const bool indexed = straight.kind == TOwnTransparency::paletteEntry;
    if (!colors && indexed) {
        return settled(reduceIndexedArt(std::move(source), settings), indexZero, false, settings);
    }
    const TransparentChoice own{TransparentChoice::fromSource};
    const Color entryZero = chosenTransparentColor(source, own).value_or(kBlack);
    source.bitmap.reset();
    std::unique_ptr<Bitmap> working = aroundSeeThrough(straight, colors, settings);
    // Indexed art keeps its entry 0 as drawn; other shown colours stay exactly theirs.
    setEntryZeroColor(*working, entryZero, indexed ? TwinEntry::nudged : TwinEntry::yields);
    return settled(std::move(working), indexZero, colors.has_value(), settings);
}

// The pixels of exactly `color` in 24-bit `colors`, added to `seeThrough` (empty: none yet).
SeeThroughMask withPixelsOf(const Bitmap& colors, Color color, SeeThroughMask seeThrough) {
    if (seeThrough.empty()) {
        seeThrough = SeeThroughMask(colors.width(), colors.height());
    }
    const std::uint8_t blue = blueOf(color), green = greenOf(color), red = redOf(color);
    for (int y = 0; y < colors.height(); ++y) {
        const std::uint8_t* bgr = colors.scanLine(y);
        std::uint8_t* marks = seeThrough.row(y);
        for (int x = 0; x < colors.width(); ++x, bgr += 3) {
            marks[x] |= std::uint8_t(bgr[0] == blue && bgr[1] == green && bgr[2] == red);
        }
    }
    return seeThrough;
}

// A source made without its straight colours is taken as it is.
void ensureStraight(SourceImage& source) {
    if (source.straight.colors.width() == 0 && source.bitmap) {
        source.straight = straightOpaque(*source.bitmap);
    }
}

// With a colour chosen where index 0 must hold nothing else: the source's own see-through
// pixels and exactly the pixels of that colour at entry 0, which is exactly that colour,
// and the rest in their straight colours, exactly where they fit, else reduced around them
// (neither taking nor spreading dithering error). A see-through top-left pixel names no
// colour, which leaves what the source's own transparency gives.
Conversion leaveOutColor(SourceImage source, const ImportSettings& settings) {
    ensureStraight(source);
    const std::optional<Color> color = colorToLeaveOut(source, settings.transparent);
    if (!color) {
        return keepOwnTransparency(std::move(source), settings);
    }
    source.bitmap.reset();
    StraightImage& straight = source.straight;
    SeeThroughMask own;
    if (straight.kind == TOwnTransparency::alpha) {
        own = std::move(straight.seeThrough);
    }
    straight.seeThrough = withPixelsOf(straight.colors, *color, own);
    const auto colors =
        colorsToKeep(straight.colors, straight.seeThrough, kColorsBesideEntryZero, settings);
    std::unique_ptr<Bitmap> working = aroundSeeThrough(straight, colors, settings);
    setEntryZeroColor(*working, *color, TwinEntry::nudged);
    if (settings.transparent.kind == TransparentChoice::given) {
        working->setTransparent(true);
    }
    const IndexZero indexZero = own.any() ? IndexZero::seeThroughAndColor : IndexZero::colorPixels;
    Conversion conversion = settled(std::move(working), indexZero, colors.has_value(), settings);
    if (settings.transparent.kind == TransparentChoice::choose) {
        conversion.chooser =
            ChooserOffer{{ChooserAnswer::oneColor, *color}, std::move(own), {}, false};
    }
    return conversion;
}

// The palette of exactly `colors`; an `unshown` colour no pixel has goes first where there
// is room.
std::unique_ptr<Bitmap> exactWithColor(const Bitmap& image, std::vector<Color> colors,
                                       std::optional<Color> unshown) {
    if (unshown && colors.size() < Palette::kMaxEntries &&
        std::find(colors.begin(), colors.end(), *unshown) == colors.end()) {
        colors.insert(colors.begin(), *unshown);
    }
    return remapExactly(image, {}, colors, false);
}

// The pixels of the working bitmap's transparent colour go to entry 0.
void moveToEntryZero(Conversion& conversion) {
    MoveTransparentToFront(*conversion.working);
    conversion.decision.entryZero = conversion.working->palette()[0].color();
}

// A source without alpha kept exactly, or reduced to the classic palette: the pixels of the
// chosen colour at entry 0, once the chooser has answered where it is asked; a colour the
// palette lacks takes its nearest entry. `colors` are the image's own where it keeps them.
Conversion keepChosenColor(SourceImage source, std::optional<std::vector<Color>> colors,
                           const ImportSettings& settings) {
    source.straight = {}; // the same pixels as the bitmap, which these rules read
    const TransparentChoice& choice = settings.transparent;
    Bitmap& image = *source.bitmap;
    const std::optional<Color> chosen = chosenTransparentColor(source, choice);
    const bool exact = colors.has_value();
    std::unique_ptr<Bitmap> working;
    if (colors) {
        // A chosen colour the image lacks takes its nearest colour, as after a reduction.
        // Without one, black goes first where there is room, as in the classic palette,
        // whose entry 0 is black whether the image has black or not.
        working = exactWithColor(image, std::move(*colors),
                                 chosen ? std::nullopt : std::optional(kBlack));
        working->setTransparentColor(chosen.value_or(kBlack));
    } else {
        working = std::move(reduceColors(image, {}, settings).image);
        working->setTransparentColor(chosen.value_or(working->palette()[0].color()));
    }
    if (choice.kind == TransparentChoice::given) {
        working->setTransparent(true);
    }
    Conversion conversion = settled(std::move(working), IndexZero::colorPixels, exact, settings);
    if (choice.kind == TransparentChoice::choose) {
        const Color start = conversion.working->transparentColor();
        conversion.chooser = ChooserOffer{{ChooserAnswer::oneColor, start}, {}, {}, true};
    } else {
        moveToEntryZero(conversion);
    }
    return conversion;
}

// Whether a source keeps the rules its chosen colour always had: one without alpha, kept
// exactly or reduced to the classic palette. The colours it keeps are counted on the way.
bool nearestEntryRules(SourceImage& source, std::optional<std::vector<Color>>& colors,
                       const ImportSettings& settings) {
    if (source.straight.kind == TOwnTransparency::alpha) {
        return false;
    }
    Bitmap& image = *source.bitmap;
    image.setPixelFormat(PixelFormat::pf24bit); // as the reduction would
    colors = colorsToKeep(image, {}, Palette::kMaxEntries, settings);
    return colors || settings.quality == TPaletteQuality::classic;
}

// The chooser on a source with a transparency of its own starts from what the game shows
// of it: `fromSource`'s conversion, its index 0 pixels what that choice leaves out.
Conversion offerOwnTransparency(SourceImage source, const ImportSettings& settings) {
    const bool alpha = source.straight.kind == TOwnTransparency::alpha;
    Conversion conversion = keepOwnTransparency(std::move(source), settings);
    SeeThroughMask own = pixelsAtEntryZero(*conversion.working);
    SeeThroughMask always = alpha ? own : SeeThroughMask();
    conversion.chooser =
        ChooserOffer{{ChooserAnswer::ownTransparency}, std::move(always), std::move(own), false};
    return conversion;
}

} // namespace

Conversion decideConversion(SourceImage source, const ImportSettings& settings) {
    if (ownTransparency(settings)) {
        return keepOwnTransparency(std::move(source), settings);
    }
    if (settings.transparent.kind == TransparentChoice::choose &&
        source.straight.kind != TOwnTransparency::none) {
        return offerOwnTransparency(std::move(source), settings);
    }
    std::optional<std::vector<Color>> colors;
    if (nearestEntryRules(source, colors, settings)) {
        return keepChosenColor(std::move(source), std::move(colors), settings);
    }
    return leaveOutColor(std::move(source), settings);
}

std::optional<std::vector<std::uint8_t>> convertSourceImage(SourceImage source,
                                                            const ImportSettings& settings) {
    Conversion conversion = decideConversion(std::move(source), settings);
    settleChooser(conversion, std::nullopt);
    return encodeWorkingBitmap(*conversion.working, settings);
}

} // namespace pelmora
