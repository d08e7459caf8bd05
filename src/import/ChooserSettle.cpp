// What the chooser's answer makes of a working bitmap that shows its start: the file is
// written as the chooser showed it.
#include "import/Conversion.h"
#include "import/EntryZero.h"
#include "import/Transparency.h"

namespace pelmora {

namespace {

// Its alpha see-through pixels are the file's own: nothing else of it was left out.
bool ownIsAlpha(const ChooserOffer& offer) {
    return offer.start.kind == ChooserAnswer::ownTransparency && !offer.always.empty();
}

// No opaque pixel at index 0, whose entry takes a colour no pixel has.
void showEveryOpaquePixel(Bitmap& working, const ChooserOffer& offer) {
    if (ownIsAlpha(offer)) {
        return; // index 0 holds nothing but what the alpha leaves out
    }
    freeEntryZero(working);
    pinToEntryZero(working, offer.always);
    working.setTransparentColor(working.palette()[0].color());
}

// The shown pixels of `color` join what the alpha leaves out at index 0.
void leaveOutShownColor(Bitmap& working, const ChooserOffer& offer, Color color) {
    if (offer.start.kind == ChooserAnswer::ownTransparency && !ownIsAlpha(offer)) {
        freeEntryZero(working); // a palette entry 0's pixels show again, in their colour
    } else if (!offer.nearest && color == working.palette()[0].color()) {
        return; // index 0 holds exactly that colour's pixels already
    }
    working.setTransparentColor(color);
    MoveTransparentToFront(working);
    pinToEntryZero(working, offer.always);
}

IndexZero indexZeroOf(const ChooserAnswer& answer, const ChooserOffer& offer, IndexZero start) {
    const bool alpha = !offer.always.empty() && offer.always.any();
    switch (answer.kind) {
    case ChooserAnswer::ownTransparency:
        return start;
    case ChooserAnswer::noColor:
        return alpha ? IndexZero::ownSeeThrough : IndexZero::noPixel;
    case ChooserAnswer::oneColor:
        break;
    }
    return alpha ? IndexZero::seeThroughAndColor : IndexZero::colorPixels;
}

} // namespace

void settleChooser(Conversion& conversion, std::optional<ChooserAnswer> confirmed) {
    if (!conversion.chooser) {
        return;
    }
    const ChooserOffer offer = std::move(*conversion.chooser);
    conversion.chooser.reset();
    Bitmap& working = *conversion.working;
    ChooserAnswer answer = confirmed.value_or(offer.start);
    if (answer.kind == ChooserAnswer::ownTransparency && !offer.offersOwn()) {
        answer.kind = ChooserAnswer::noColor; // nothing of its own to keep
    }
    if (answer.kind == ChooserAnswer::noColor) {
        showEveryOpaquePixel(working, offer);
    } else if (answer.kind == ChooserAnswer::oneColor) {
        leaveOutShownColor(working, offer, answer.color);
    }
    working.setTransparent(confirmed.has_value() && answer.kind == ChooserAnswer::oneColor);
    conversion.decision.indexZero = indexZeroOf(answer, offer, conversion.decision.indexZero);
    conversion.decision.entryZero = working.palette()[0].color();
}

} // namespace pelmora
