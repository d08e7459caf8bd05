/*
 * Builds a palette by repeatedly splitting one array of colours into consecutive ranges. Each box
 * is a range of that array together with its weighted sums, and a split reorders only the items
 * inside its own range, so the other boxes stay valid. The sums give a box's error and mean
 * without another walk over its colours. Each item carries its input position, which leads back to
 * the caller's order at the end.
 */
#include "colour/MedianCut.h"

#include <algorithm>
#include <array>

namespace pelmora {

namespace {

// Weighted sums of a set of colours, enough for its mean and squared error.
struct Moments {
    double weight = 0;
    std::array<double, 3> sum{};
    double squares = 0;

    void add(const WeightedColor& w) {
        const std::array<double, 3> c{w.color.red, w.color.green, w.color.blue};
        weight += w.weight;
        for (std::size_t k = 0; k < 3; ++k) {
            sum[k] += w.weight * c[k];
            squares += w.weight * c[k] * c[k];
        }
    }
    double squaredError() const {
        if (weight <= 0) {
            return 0;
        }
        // Sum of w * c * c less the squared sum over the weight: reds 0 and 10 of weight 1 give
        // 100 - 10 * 10 / 2 = 50, which is 25 + 25 around the mean 5. Rounding can leave a tiny
        // negative value, hence the clamp below.
        const double centred =
            squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / weight;
        return std::max(centred, 0.0);
    }
    // Needs a weight above 0.
    ColorPoint mean() const {
        return {float(sum[0] / weight), float(sum[1] / weight), float(sum[2] / weight)};
    }
};

float channel(const ColorPoint& c, int k) {
    return k == 0 ? c.red : k == 1 ? c.green : c.blue;
}

struct Box {
    std::size_t begin;
    std::size_t end;
    Moments moments;
};

struct Item {
    WeightedColor color;
    int input;
};

Moments momentsOf(std::span<const Item> items) {
    Moments m;
    for (const Item& item : items) {
        m.add(item.color);
    }
    return m;
}

// The sums are not divided by the weight, since they are only compared with each other. On a tie
// the first channel wins, red before green before blue.
int widestChannel(std::span<const Item> items, const Moments& m) {
    std::array<double, 3> variance{};
    for (const Item& item : items) {
        for (int k = 0; k < 3; ++k) {
            const double d = channel(item.color.color, k) - m.sum[std::size_t(k)] / m.weight;
            variance[std::size_t(k)] += item.color.weight * d * d;
        }
    }
    return int(std::max_element(variance.begin(), variance.end()) - variance.begin());
}

// Orders items by their whole level of channel k, keeping the order within a level: a
// counting sort, as a box is split up to 255 times.
void sortByLevel(std::span<Item> items, int k, std::vector<Item>& scratch) {
    const auto level = [k](const Item& item) {
        return std::size_t(std::clamp(int(channel(item.color.color, k)), 0, 255));
    };
    std::array<std::size_t, 257> start{};
    for (const Item& item : items) {
        // Counting one slot higher makes start[v], after the running sum, the first place of level
        // v. Levels 5, 3, 5 give start[3] = 0 and start[5] = 1, so the 3 lands at place 0 and the
        // two 5s at 1 and 2 in their old order.
        ++start[level(item) + 1];
    }
    for (std::size_t v = 1; v < start.size(); ++v) {
        start[v] += start[v - 1];
    }
    scratch.resize(items.size());
    for (const Item& item : items) {
        scratch[start[level(item)]++] = item;
    }
    std::copy(scratch.begin(), scratch.end(), items.begin());
}

// Sorts the box along its widest channel and returns where the halves' errors add up
// least (a place strictly inside the box).
std::size_t bestSplit(std::span<Item> items, const Moments& whole, std::vector<Item>& scratch) {
    sortByLevel(items, widestChannel(items, whole), scratch);
    Moments left;
    std::size_t best = 1;
    double bestError = -1;
    // Stops before the last item so that the right half is never empty; the box must hold at least
    // two items.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        left.add(items[i].color);
        // Taking the left sums from the whole gives the right half at once, so one walk tries
        // every split.
        Moments right = whole;
        right.weight -= left.weight;
        right.squares -= left.squares;
        for (std::size_t c = 0; c < 3; ++c) {
            right.sum[c] -= left.sum[c];
        }
        const double error = left.squaredError() + right.squaredError();
        // The negative start accepts the first split; after that only a smaller error replaces it,
        // so the earliest of equal splits stays.
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = i + 1;
        }
    }
    return best;
}

} // namespace

InitialPalette medianCutPalette(std::span<const WeightedColor> colors, int maxColors) {
    InitialPalette result;
    // Set before the early return, so entryOf has one element per input colour even when no
    // palette is made.
    result.entryOf.assign(colors.size(), 0);
    if (colors.empty() || maxColors <= 0) {
        return result;
    }
    std::vector<Item> items;
    items.reserve(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        items.push_back({colors[i], int(i)});
    }
    std::vector<Box> boxes{{0, items.size(), momentsOf(items)}};
    std::vector<Item> scratch;
    while (int(boxes.size()) < maxColors) {
        std::size_t pick = boxes.size();
        double pickError = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            const double error = boxes[b].moments.squaredError();
            if (boxes[b].end - boxes[b].begin > 1 && error > pickError) {
                pick = b;
                pickError = error;
            }
        }
        if (pick == boxes.size()) {
            break; // every box is one colour or has no error left
        }
        // A copy, because boxes[pick] is overwritten before box.end is needed for the second half.
        const Box box = boxes[pick];
        std::span<Item> inside(items.data() + box.begin, box.end - box.begin);
        const std::size_t split = box.begin + bestSplit(inside, box.moments, scratch);
        boxes[pick] = {box.begin, split, momentsOf({items.data() + box.begin, split - box.begin})};
        boxes.push_back({split, box.end, momentsOf({items.data() + split, box.end - split})});
    }
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        // The box number becomes the palette index, so colors and entryOf agree.
        result.colors.push_back(boxes[b].moments.mean());
        for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
            result.entryOf[std::size_t(items[i].input)] = int(b);
        }
    }
    return result;
}

} // namespace pelmora
