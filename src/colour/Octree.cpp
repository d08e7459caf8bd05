#include "colour/Octree.h"

#include "platform/Exceptions.h"

#include <string>

namespace pelmora {

namespace {

constexpr int kMaxDepth = 8;
constexpr std::uint32_t kNoColor = 0xFFFFFFFFu; // no 24-bit colour has it

// Child slot at a level: bit (7 - level) of red, green and blue as a 3-bit number.
int childSlot(std::uint8_t red, std::uint8_t green, std::uint8_t blue, int level) {
    const int shift = 7 - level;
    return (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) | ((blue >> shift) & 1);
}

} // namespace

TColorQuantizer::TColorQuantizer(int maxLeaves, int depth) : maxLeaves_(maxLeaves), depth_(depth) {
    if (maxLeaves < 1 || maxLeaves > 256 || depth < 1 || depth > kMaxDepth) {
        throw EInvalidGraphicOperation("Octree limits out of range: " + std::to_string(maxLeaves) +
                                       " colours, depth " + std::to_string(depth));
    }
    // The tree never holds more than one path per leaf, so this is all it ever needs.
    nodes_.reserve(std::size_t(maxLeaves + 1) * std::size_t(depth) + 2);
    nodes_.emplace_back();
}

std::uint32_t TColorQuantizer::createNode(int level) {
    std::uint32_t index = freeList_;
    if (index != 0) {
        freeList_ = nodes_[index].NextReducible;
        nodes_[index] = TOctreeNode{};
    } else {
        index = std::uint32_t(nodes_.size());
        nodes_.emplace_back();
    }
    TOctreeNode& node = nodes_[index];
    if (level == depth_) {
        node.LeafFlag = true;
        ++leafTotal_;
    } else {
        node.NextReducible = reducibleLists_[std::size_t(level)];
        reducibleLists_[std::size_t(level)] = index;
    }
    return index;
}

void TColorQuantizer::freeNode(std::uint32_t node) {
    nodes_[node].NextReducible = freeList_;
    freeList_ = node;
}

void TColorQuantizer::AddPixels(TDIBReader& reader) {
    const int width = reader.width();
    for (int y = 0; y < reader.height(); ++y) {
        const std::uint8_t* p = reader.RowAddress(y);
        for (int x = 0; x < width; ++x, p += 3) {
            AddColor(p[2], p[1], p[0]);
        }
    }
}

void TColorQuantizer::AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t color = std::uint32_t(makeColor(red, green, blue));
    if (color == lastColor_) {
        TOctreeNode& leaf = nodes_[lastLeaf_];
        ++leaf.Hits;
        leaf.SumRed += red;
        leaf.SumGreen += green;
        leaf.SumBlue += blue;
        return;
    }
    InsertColor(red, green, blue);
    lastColor_ = color;
    while (leafTotal_ > maxLeaves_) {
        MergeDeepest();
        lastColor_ = kNoColor;
    }
}

void TColorQuantizer::InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    if (root_ == 0) {
        root_ = createNode(0);
    }
    std::uint32_t node = root_;
    for (int level = 0; !nodes_[node].LeafFlag; ++level) {
        const int slot = childSlot(red, green, blue, level);
        std::uint32_t child = nodes_[node].Children[std::size_t(slot)];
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
    lastLeaf_ = node;
}

void TColorQuantizer::MergeDeepest() {
    int level = depth_ - 1;
    while (level > 0 && reducibleLists_[std::size_t(level)] == 0) {
        --level;
    }
    // With at least one leaf allowed, an unmerged root is always left on level 0.
    const std::uint32_t index = reducibleLists_[std::size_t(level)];
    TOctreeNode& node = nodes_[index];
    reducibleLists_[std::size_t(level)] = node.NextReducible;
    node.NextReducible = 0;
    int children = 0;
    for (std::uint32_t& child : node.Children) {
        if (child == 0) {
            continue;
        }
        const TOctreeNode& c = nodes_[child];
        node.SumRed += c.SumRed;
        node.SumGreen += c.SumGreen;
        node.SumBlue += c.SumBlue;
        node.Hits += c.Hits;
        freeNode(child);
        child = 0;
        ++children;
    }
    node.LeafFlag = true;
    leafTotal_ -= children - 1;
}

int TColorQuantizer::WriteColorTable(ColorTable& table) const {
    int counter = 0;
    if (root_ != 0) {
        CollectLeaves(root_, table, counter);
    }
    return counter;
}

void TColorQuantizer::CollectLeaves(std::uint32_t index, ColorTable& table, int& counter) const {
    const TOctreeNode& node = nodes_[index];
    if (!node.LeafFlag) {
        for (std::uint32_t child : node.Children) {
            if (child != 0) {
                CollectLeaves(child, table, counter);
            }
        }
        return;
    }
    RGBQuad& entry = table[std::size_t(counter++)];
    entry = RGBQuad{};
    if (node.Hits != 0) {
        entry.rgbRed = std::uint8_t(node.SumRed / node.Hits);
        entry.rgbGreen = std::uint8_t(node.SumGreen / node.Hits);
        entry.rgbBlue = std::uint8_t(node.SumBlue / node.Hits);
    }
}

Palette BuildOctreePalette(TDIBReader& reader, int colors, int depth, bool withSystemColors) {
    std::vector<PaletteEntry> entries(Palette::kMaxEntries);
    std::size_t entryCount = std::size_t(colors < 0 ? 0 : colors);
    int colorCount = colors;
    std::size_t firstFree = 0;
    if (withSystemColors) {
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
        TColorQuantizer quantizer(colorCount, depth);
        quantizer.AddPixels(reader);
        quantizer.WriteColorTable(table);
    }
    for (std::size_t i = 0; i < std::size_t(colorCount); ++i) {
        const RGBQuad& q = table[i];
        entries[firstFree + i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, q.rgbReserved};
    }
    entries.resize(entryCount);
    return Palette(std::move(entries));
}

Palette OctreePaletteForBitmap(Bitmap& bitmap, int colors, int depth, bool withSystemColors) {
    TDIBReader reader(bitmap, PixelFormat::pf24bit);
    return BuildOctreePalette(reader, colors, depth, withSystemColors);
}

} // namespace pelmora
