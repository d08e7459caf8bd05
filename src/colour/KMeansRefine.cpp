/*
 * Improves a palette in place by alternating two steps: each colour goes to its nearest entry,
 * then the entries move to the means of their colours. The index in entryOf carries the result
 * from one step to the other and from pass to pass, where it is also the first guess of the next
 * search. Entries left with no weight take over a colour from a fuller entry before the means are
 * taken.
 */
#include "colour/KMeansRefine.h"

#include "colour/NearestColor.h"
#include "platform/SpareCores.h"

#include <array>
#include <atomic>

namespace pelmora {

namespace {

struct Accumulator {
    double weight = 0;
    std::array<double, 3> sum{};
};

// Colours enough to be worth a thread of their own: a photograph has ten to thirty thousand,
// a piece of game art a few hundred.
constexpr std::size_t kColorsPerThread = 4096;

// Gives each colour its nearest entry, on idle cores too; true when any colour changed entry.
bool assign(const std::vector<ColorPoint>& palette, std::span<const WeightedColor> colors,
            std::vector<int>& entryOf) {
    // Built anew on each call, because the search keeps its own sorted copy of the palette and the
    // entries move between passes.
    const TNearestColor search(palette);
    std::atomic<bool> moved = false;
    splitOverSpareCores(colors.size(), kColorsPerThread, [&](std::size_t from, std::size_t to) {
        bool movedHere = false;
        for (std::size_t i = from; i < to; ++i) {
            // The old entry is the guess, so entryOf must hold valid palette indices from the
            // first pass on.
            const int entry = search.nearest(colors[i].color, entryOf[i]);
            movedHere = movedHere || entry != entryOf[i];
            entryOf[i] = entry;
        }
        if (movedHere) {
            moved = true;
        }
    });
    return moved;
}

// The colour with the largest weighted error that is not alone in its entry, or -1.
int worstServed(const std::vector<ColorPoint>& palette, std::span<const WeightedColor> colors,
                const std::vector<int>& entryOf, const std::vector<Accumulator>& sums) {
    int worst = -1;
    float worstError = 0;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto entry = std::size_t(entryOf[i]);
        const float error = colors[i].weight * squaredDistance(colors[i].color, palette[entry]);
        // A colour of weight 5 alone in its entry fails 5 > 5, so filling one entry does not empty
        // another. A colour with no error is not picked either.
        if (error > worstError && sums[entry].weight > colors[i].weight) {
            worst = int(i);
            worstError = error;
        }
    }
    return worst;
}

void accumulate(Accumulator& a, const WeightedColor& w, double sign) {
    a.weight += sign * w.weight;
    a.sum[0] += sign * w.weight * w.color.red;
    a.sum[1] += sign * w.weight * w.color.green;
    a.sum[2] += sign * w.weight * w.color.blue;
}

void moveToMeans(std::vector<ColorPoint>& palette, std::span<const WeightedColor> colors,
                 std::vector<int>& entryOf) {
    std::vector<Accumulator> sums(palette.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        accumulate(sums[std::size_t(entryOf[i])], colors[i], 1);
    }
    for (std::size_t e = 0; e < palette.size(); ++e) {
        // Errors are measured against the positions from before this step, but sums and entryOf
        // change with each move, so the next empty entry cannot take the same colour again.
        const int worst = sums[e].weight > 0 ? -1 : worstServed(palette, colors, entryOf, sums);
        if (worst >= 0) {
            const WeightedColor& moved = colors[std::size_t(worst)];
            accumulate(sums[std::size_t(entryOf[std::size_t(worst)])], moved, -1);
            accumulate(sums[e], moved, 1);
            entryOf[std::size_t(worst)] = int(e);
        }
    }
    for (std::size_t e = 0; e < palette.size(); ++e) {
        const Accumulator& a = sums[e];
        // An entry still without weight keeps its old position.
        if (a.weight > 0) {
            palette[e] = {float(a.sum[0] / a.weight), float(a.sum[1] / a.weight),
                          float(a.sum[2] / a.weight)};
        }
    }
}

} // namespace

void refineByKMeans(std::vector<ColorPoint>& palette, std::span<const WeightedColor> colors,
                    std::vector<int>& entryOf, int maxPasses) {
    if (palette.empty()) {
        return;
    }
    for (int pass = 0; pass < maxPasses; ++pass) {
        const bool moved = assign(palette, colors, entryOf);
        // The first pass goes on even if nothing moved, as the palette passed in need not yet hold
        // the means of its colours.
        if (!moved && pass > 0) {
            break;
        }
        moveToMeans(palette, colors, entryOf);
    }
}

} // namespace pelmora
