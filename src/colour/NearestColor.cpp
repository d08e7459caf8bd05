/*
 * Finds the nearest palette entry by walking outwards through entries sorted by the sum of their
 * channels. The constructor prepares the sorted columns and, for each entry, a radius within which
 * no other entry can be nearer. A search first tests its guess against that radius and walks only
 * if the test fails.
 */
#include "colour/NearestColor.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace pelmora {

namespace {

float keyOf(const ColorPoint& c) {
    return c.red + c.green + c.blue;
}

} // namespace

TNearestColor::TNearestColor(std::span<const ColorPoint> palette)
    : index_(palette.size()), placeOf_(palette.size()),
      clearRadius_(palette.size(), std::numeric_limits<float>::infinity()) {
    std::iota(index_.begin(), index_.end(), 0);
    std::sort(index_.begin(), index_.end(), [&](int a, int b) {
        const float ka = keyOf(palette[std::size_t(a)]), kb = keyOf(palette[std::size_t(b)]);
        return ka < kb || (ka == kb && a < b);
    });
    for (std::size_t place = 0; place < index_.size(); ++place) {
        const ColorPoint& c = palette[std::size_t(index_[place])];
        key_.push_back(keyOf(c));
        red_.push_back(c.red);
        green_.push_back(c.green);
        blue_.push_back(c.blue);
        placeOf_[std::size_t(index_[place])] = int(place);
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (std::size_t j = i + 1; j < palette.size(); ++j) {
            // Half the distance, squared: entries 10 apart give 100 / 4 = 25, so a colour less
            // than 5 from one of them is nearer to it than to the other. Equal entries get 0,
            // which turns the shortcut off for them and leaves the tie to the search; a single
            // entry keeps infinity.
            const float d = squaredDistance(palette[i], palette[j]) / 4;
            clearRadius_[i] = std::min(clearRadius_[i], d);
            clearRadius_[j] = std::min(clearRadius_[j], d);
        }
    }
}

int TNearestColor::nearest(const ColorPoint& c, int guess) const {
    float best = distanceTo(std::size_t(placeOf_[std::size_t(guess)]), c);
    if (best < clearRadius_[std::size_t(guess)]) {
        return guess;
    }
    int bestIndex = guess;
    const auto consider = [&](std::size_t place) {
        const float d = distanceTo(place, c);
        if (d < best || (d == best && index_[place] < bestIndex)) {
            best = d;
            bestIndex = index_[place];
        }
    };
    // |key difference| <= sqrt(3) * distance, so an entry whose key differs by more
    // than that from the colour's cannot be nearer than the best so far. The walk starts
    // where the colour's key would stand.
    const float key = keyOf(c);
    const std::size_t start =
        std::size_t(std::lower_bound(key_.begin(), key_.end(), key) - key_.begin());
    for (std::size_t place = start; place < key_.size(); ++place) {
        const float dk = key_[place] - key;
        // With best at 4 the limit is 12, so a key 4 away (16) ends the walk. Equality goes on, as
        // an entry at the same distance may have a lower index.
        if (dk * dk > 3 * best) {
            break;
        }
        consider(place);
    }
    for (std::size_t place = start; place-- > 0;) {
        const float dk = key - key_[place];
        if (dk * dk > 3 * best) {
            break;
        }
        consider(place);
    }
    return bestIndex;
}

} // namespace pelmora
