/*
 * Lists a bitmap's opaque colours in the order first met, or gives no list when there are more
 * than the limit. The set decides whether a colour is new, while the vector keeps the order.
 */
#include "colour/DistinctColours.h"

#include "colour/ColourPoint.h"

#include <unordered_set>

namespace pelmora {

std::optional<std::vector<Color>> distinctColours(const Bitmap& source24,
                                                  std::span<const std::uint8_t> seeThrough,
                                                  std::size_t limit) {
    std::vector<Color> colours;
    std::unordered_set<Color> seen;
    bool tooMany = false;
    // The previous pixel's colour skips the set for runs, which most pictures are made of.
    Color previous = 0;
    // Needed because a first pixel of colour 0 would otherwise pass for a repeat.
    bool havePrevious = false;
    forEachOpaquePixel(source24, seeThrough, [&](int, int, Color c) {
        if (tooMany || (havePrevious && c == previous)) {
            return;
        }
        previous = c;
        havePrevious = true;
        if (seen.insert(c).second) {
            colours.push_back(c);
            // Exactly `limit` colours still count as a result; one more makes the remaining visits
            // return at once.
            tooMany = colours.size() > limit;
        }
    });
    if (tooMany) {
        return std::nullopt;
    }
    return colours;
}

} // namespace pelmora
