/*
 * Reduces the colours of an image to a limited number with an octree, then lays them out as a
 * palette. Each pixel walks down from the root by the bits of its channels and is added to the
 * sums of a leaf; whenever there are too many leaves, a deepest inner node absorbs its children.
 * The nodes live in one vector and refer to each other by index, with 0 meaning none. At the end
 * each leaf gives its mean colour, and the palette builders place these among the system colours
 * or beside a reserved entry.
 */
#include "colour/Octree.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <string>

namespace pelmora {

namespace {

constexpr int kMaxDepth = 8;

// Spreads the 8 bits of a byte to every third bit, starting at `first`, so that three
// channels interleave into one code whose bit triples, top first, are the child slots
// from the root down.
constexpr std::array<std::uint32_t, 256> spreadTable(int first) {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        for (int bit = 0; bit < 8; ++bit) {
            // Bit 7 of a value lands at 21 + first: with first = 2 the top bit of red becomes bit
            // 23, the highest of the code.
            table[v] |= ((v >> bit) & 1u) << (3 * bit + first);
        }
    }
    return table;
}
constexpr auto kSpreadRed = spreadTable(2);
constexpr auto kSpreadGreen = spreadTable(1);
constexpr auto kSpreadBlue = spreadTable(0);

std::uint32_t pathCode(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return kSpreadRed[red] | kSpreadGreen[green] | kSpreadBlue[blue];
}

// Child slot at a level: bit (7 - level) of red, green and blue as a 3-bit number.
int childSlot(std::uint32_t code, int level) {
    // Level 0 reads bits 21 to 23. Red 255, green 0 and blue 128 give slot 5 there, and slot 4 on
    // each level below.
    return int(code >> (21 - 3 * level)) & 7;
}

} // namespace

TColorQuantizer::TColorQuantizer(int maxLeaves, int depth) : maxLeaves_(maxLeaves), depth_(depth) {
    if (maxLeaves < 1 || maxLeaves > 256 || depth < 1 || depth > kMaxDepth) {
        throw EInvalidGraphicOperation("Octree limits out of range: " + std::to_string(maxLeaves) +
                                       " colours, depth " + std::to_string(depth));
    }
    // The tree never holds more than one path per leaf, so this is all it ever needs,
    // and well within reach of 16-bit indices.
    nodes_.reserve(std::size_t(maxLeaves + 1) * std::size_t(depth) + 2);
    static_assert((256 + 1) * kMaxDepth + 2 < 65536);
    // Takes up index 0, so that 0 can stand for no child, no root and the end of a list.
    nodes_.emplace_back();
}

TOctreeNode::Index TColorQuantizer::createNode(int level) {
    // Freed nodes are used first. They still hold their old sums and flag, so they are reset, but
    // only after the link to the next free node has been read.
    TOctreeNode::Index index = freeList_;
    if (index != 0) {
        freeList_ = nodes_[index].NextReducible;
        nodes_[index] = TOctreeNode{};
    } else {
        index = TOctreeNode::Index(nodes_.size());
        nodes_.emplace_back();
    }
    TOctreeNode& node = nodes_[index];
    // A node at full depth is a leaf from the start; others go to the front of their level's list,
    // where MergeDeepest finds them.
    if (level == depth_) {
        node.LeafFlag = true;
        ++leafTotal_;
    } else {
        node.NextReducible = reducibleLists_[std::size_t(level)];
        reducibleLists_[std::size_t(level)] = index;
    }
    return index;
}

// Links the node into the free list through NextReducible, so it must not be on a reducible list
// any more. Leaves never are.
void TColorQuantizer::freeNode(TOctreeNode::Index node) {
    nodes_[node].NextReducible = freeList_;
    freeList_ = node;
}

inline void TColorQuantizer::InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (root_ == 0) {
        root_ = createNode(0);
    }
    // A descent from the root every time: starting below a prefix shared with the
    // previous colour saves instructions but costs more in mispredicted branches.
    const std::uint32_t code = pathCode(red, green, blue);
    TOctreeNode::Index node = root_;
    // The walk ends at the first leaf, which after a merge can lie above depth_; a merged branch
    // therefore does not grow again, and its later colours add to the same sums.
    for (int level = 0; !nodes_[node].LeafFlag; ++level) {
        const int slot = childSlot(code, level);
        TOctreeNode::Index child = nodes_[node].Children[std::size_t(slot)];
        if (child == 0) {
            child = createNode(level + 1);
            nodes_[node].Children[std::size_t(slot)] = child;
        }
        node = child;
    }
    TOctreeNode& leaf = nodes_[node];
    ++leaf.Hits;
    leaf.SumRed += red;
    leaf.SumGreen += green;
    leaf.SumBlue += blue;
}

inline void TColorQuantizer::addColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    InsertColor(red, green, blue);
    // One merge may not be enough: a node with a single child becomes a leaf in its place and
    // leaves the total unchanged.
    while (leafTotal_ > maxLeaves_) {
        MergeDeepest();
    }
}

void TColorQuantizer::AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    addColor(red, green, blue);
}

void TColorQuantizer::AddPixels(TDIBReader& reader) {
    const int width = reader.width();
    for (int y = 0; y < reader.height(); ++y) {
        const std::uint8_t* p = reader.RowAddress(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // The bytes of a pixel are stored blue, green, red.
            addColor(p[2], p[1], p[0]);
        }
    }
}

void TColorQuantizer::AddPixels(TDIBReader& reader, const SeeThroughMask& skip) {
    const int width = reader.width();
    for (int y = 0; y < reader.height(); ++y) {
        const std::uint8_t* p = reader.RowAddress(y);
        const std::uint8_t* hidden = skip.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            if (hidden[x] == 0) {
                addColor(p[2], p[1], p[0]);
            }
        }
    }
}

void TColorQuantizer::MergeDeepest() {
    int level = depth_ - 1;
    // Taking the deepest level that has an inner node ensures that all the children of the chosen
    // node are leaves, whose sums can simply be added up.
    while (level > 0 && reducibleLists_[std::size_t(level)] == 0) {
        --level;
    }
    // With at least one leaf allowed, an unmerged root is always left on level 0.
    const TOctreeNode::Index index = reducibleLists_[std::size_t(level)];
    TOctreeNode& node = nodes_[index];
    // Off the list before it becomes a leaf, so it cannot be merged a second time.
    reducibleLists_[std::size_t(level)] = node.NextReducible;
    node.NextReducible = 0;
    int children = 0;
    for (TOctreeNode::Index& child : node.Children) {
        if (child == 0) {
            continue;
        }
        const TOctreeNode& c = nodes_[child];
        node.SumRed += c.SumRed;
        node.SumGreen += c.SumGreen;
        node.SumBlue += c.SumBlue;
        node.Hits += c.Hits;
        // Only the link of the child changes here and the vector does not move, so c and node stay
        // valid.
        freeNode(child);
        child = 0;
        ++children;
    }
    node.LeafFlag = true;
    // The children go and the node itself becomes one leaf: three children lower the total by 2.
    leafTotal_ -= children - 1;
}

// Returns the number of leaves written; places of the table after that are left as they were.
int TColorQuantizer::WriteColorTable(ColorTable& table) const {
    int counter = 0;
    if (root_ != 0) {
        CollectLeaves(root_, table, counter);
    }
    return counter;
}

void TColorQuantizer::CollectLeaves(TOctreeNode::Index index, ColorTable& table,
                                    int& counter) const {
    const TOctreeNode& node = nodes_[index];
    if (!node.LeafFlag) {
        // Children are visited in slot order, so the table's order follows the path codes and not
        // the order in which colours arrived.
        for (TOctreeNode::Index child : node.Children) {
            if (child != 0) {
                CollectLeaves(child, table, counter);
            }
        }
        return;
    }
    PaletteEntry& entry = table[std::size_t(counter++)];
    entry = PaletteEntry{};
    if (node.Hits != 0) {
        // Integer division, so the mean is rounded down.
        entry.peRed = std::uint8_t(node.SumRed / node.Hits);
        entry.peGreen = std::uint8_t(node.SumGreen / node.Hits);
        entry.peBlue = std::uint8_t(node.SumBlue / node.Hits);
    }
}

namespace {

// The palette layout of BuildOctreePalette around the quantizer's colours; the octree
// holds `fewer` colours less than its places, and `skip` leaves pixels out.
Palette buildOctreePalette(TDIBReader& reader, const SeeThroughMask* skip, int colors, int depth,
                           bool withSystemColors, int fewer) {
    std::vector<PaletteEntry> entries(Palette::kMaxEntries);
    std::size_t entryCount = std::size_t(colors < 0 ? 0 : colors);
    int colorCount = colors;
    std::size_t firstFree = 0;
    if (withSystemColors) {
        // Half of the system colours go to the start of the palette and half to the end; the
        // octree's colours fill the places between, and the number asked for in `colors` is not
        // used.
        const std::size_t half = kSystemColors.size() / 2;
        for (std::size_t i = 0; i < half; ++i) {
            entries[i] = kSystemColors[i];
            entries[Palette::kMaxEntries - half + i] = kSystemColors[half + i];
        }
        colorCount = int(Palette::kMaxEntries - kSystemColors.size());
        firstFree = half;
        entryCount = Palette::kMaxEntries;
    }
    ColorTable table{};
    {
        TColorQuantizer quantizer(colorCount - fewer, depth);
        if (skip != nullptr) {
            quantizer.AddPixels(reader, *skip);
        } else {
            quantizer.AddPixels(reader);
        }
        quantizer.WriteColorTable(table);
    }
    // Copies all the places, not just the leaves written, so those the octree did not fill take
    // the table's initial entries.
    std::copy_n(table.begin(), colorCount, entries.begin() + std::ptrdiff_t(firstFree));
    entries.resize(entryCount);
    return Palette(std::move(entries));
}

} // namespace

Palette BuildOctreePalette(TDIBReader& reader, int colors, int depth, bool withSystemColors) {
    return buildOctreePalette(reader, nullptr, colors, depth, withSystemColors, 0);
}

TReservedPalette BuildOctreePalette(TDIBReader& reader, const SeeThroughMask& skip, int colors,
                                    int depth, bool withSystemColors) {
    if (skip.width() != reader.width() || skip.height() != reader.height()) {
        throw EInvalidGraphicOperation("The see-through mask does not fit the image");
    }
    // With system colours the last octree place is kept; without, one after the colours.
    const int leaves = withSystemColors ? int(Palette::kMaxEntries - kSystemColors.size()) - 1
                                        : std::clamp(colors, 1, 255);
    Palette built = buildOctreePalette(reader, &skip, withSystemColors ? colors : leaves, depth,
                                       withSystemColors, withSystemColors ? 1 : 0);
    // With system colours this is the place the quantizer was told to leave free, just before the
    // second half of them.
    const std::size_t reserved =
        withSystemColors ? kSystemColors.size() / 2 + std::size_t(leaves) : built.size();
    std::vector<PaletteEntry> entries = built.entries();
    // Grows the palette by one entry when there are no system colours; with them the place already
    // exists.
    entries.resize(std::max(entries.size(), reserved + 1));
    // A copy of the first entry, so the reserved place brings no new colour into the palette.
    entries[reserved] = entries[0];
    return {Palette(std::move(entries)), std::uint8_t(reserved)};
}

Palette OctreePaletteForBitmap(Bitmap& bitmap, int colors, int depth, bool withSystemColors) {
    // AddPixels steps three bytes per pixel, so the bitmap is read as 24-bit whatever its own
    // format.
    TDIBReader reader(bitmap, PixelFormat::pf24bit);
    return BuildOctreePalette(reader, colors, depth, withSystemColors);
}

} // namespace pelmora
