#include "colour/KMeansRefine.h"

#include "colour/NearestColour.h"

#include <array>

namespace pelmora {

namespace {

struct Accumulator {
    double weight = 0;
    std::array<double, 3> sum{};
};

// Gives each colour its nearest entry; true when any colour changed entry.
bool assign(const std::vector<ColourPoint>& palette, std::span<const WeightedColour> colours,
            std::vector<int>& entryOf) {
    const TNearestColour search(palette);
    bool moved = false;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const int entry = search.nearest(colours[i].colour, entryOf[i]);
        moved = moved || entry != entryOf[i];
        entryOf[i] = entry;
    }
    return moved;
}

// The colour with the largest weighted error that is not alone in its entry, or -1.
int worstServed(const std::vector<ColourPoint>& palette, std::span<const WeightedColour> colours,
                const std::vector<int>& entryOf, const std::vector<Accumulator>& sums) {
    int worst = -1;
    float worstError = 0;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const auto entry = std::size_t(entryOf[i]);
        const float error = colours[i].weight * squaredDistance(colours[i].colour, palette[entry]);
        if (error > worstError && sums[entry].weight > colours[i].weight) {
            worst = int(i);
            worstError = error;
        }
    }
    return worst;
}

void accumulate(Accumulator& a, const WeightedColour& w, double sign) {
    a.weight += sign * w.weight;
    a.sum[0] += sign * w.weight * w.colour.red;
    a.sum[1] += sign * w.weight * w.colour.green;
    a.sum[2] += sign * w.weight * w.colour.blue;
}

void moveToMeans(std::vector<ColourPoint>& palette, std::span<const WeightedColour> colours,
                 std::vector<int>& entryOf) {
    std::vector<Accumulator> sums(palette.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        accumulate(sums[std::size_t(entryOf[i])], colours[i], 1);
    }
    for (std::size_t e = 0; e < palette.size(); ++e) {
        const int worst = sums[e].weight > 0 ? -1 : worstServed(palette, colours, entryOf, sums);
        if (worst >= 0) {
            const WeightedColour& moved = colours[std::size_t(worst)];
            accumulate(sums[std::size_t(entryOf[std::size_t(worst)])], moved, -1);
            accumulate(sums[e], moved, 1);
            entryOf[std::size_t(worst)] = int(e);
        }
    }
    for (std::size_t e = 0; e < palette.size(); ++e) {
        const Accumulator& a = sums[e];
        if (a.weight > 0) {
            palette[e] = {float(a.sum[0] / a.weight), float(a.sum[1] / a.weight),
                          float(a.sum[2] / a.weight)};
        }
    }
}

} // namespace

void refineByKMeans(std::vector<ColourPoint>& palette, std::span<const WeightedColour> colours,
                    std::vector<int>& entryOf, int maxPasses) {
    if (palette.empty()) {
        return;
    }
    for (int pass = 0; pass < maxPasses; ++pass) {
        const bool moved = assign(palette, colours, entryOf);
        if (!moved && pass > 0) {
            break;
        }
        moveToMeans(palette, colours, entryOf);
    }
}

} // namespace pelmora
