#pragma once

#include "colour/DIB.h"
#include "platform/Palette.h"
#include "platform/SeeThroughMask.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

// The quantizer's colours in leaf order, ready to go into a palette.
using ColorTable = std::array<PaletteEntry, 256>;

// A node of the colour octree. Nodes live in the quantizer's pool and refer to each other
// by pool index; 0 means none. What the descent reads comes first, and 16-bit indices
// keep a node at 48 bytes.
struct TOctreeNode {
    using Index = std::uint16_t;
    std::array<Index, 8> Children{};
    Index NextReducible = 0; // also links free nodes of the pool
    bool LeafFlag = false;
    std::uint32_t Hits = 0;
    std::uint64_t SumRed = 0;
    std::uint64_t SumGreen = 0;
    std::uint64_t SumBlue = 0;
};

// Collects the colours of an image in an octree and, whenever it holds more leaves than
// allowed, folds the deepest, most recently created branch into one averaged colour.
class TColorQuantizer {
public:
    // maxLeaves 1 .. 256, depth 1 .. 8; throws EInvalidGraphicOperation otherwise.
    TColorQuantizer(int maxLeaves, int depth);

    // Every pixel of the (24-bit) reader's bitmap, rows top to bottom, left to right.
    void AddPixels(TDIBReader& reader);
    // The same leaving out the see-through pixels of `skip`, a mask of the bitmap's size.
    void AddPixels(TDIBReader& reader, const SeeThroughMask& skip);
    // One pixel: inserts it and merges until the leaf limit holds again.
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Writes the leaves' mean colours from entry 0 on; returns how many were written.
    int WriteColorTable(ColorTable& table) const;

    int LeafTotal() const { return leafTotal_; }

private:
    void addColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void MergeDeepest();
    void CollectLeaves(TOctreeNode::Index node, ColorTable& table, int& counter) const;
    TOctreeNode::Index createNode(int level);
    void freeNode(TOctreeNode::Index node);

    std::vector<TOctreeNode> nodes_; // entry 0 is a sentinel so that index 0 means none
    TOctreeNode::Index freeList_ = 0;
    TOctreeNode::Index root_ = 0;
    int leafTotal_ = 0;
    std::array<TOctreeNode::Index, 8> reducibleLists_{};
    int maxLeaves_;
    int depth_;
};

// A palette built by the octree from every pixel of the reader's bitmap. With system
// colours it has 256 entries: system colours 0..9, up to 236 octree colours, black,
// system colours 10..19. Without, it has `colors` entries (1 .. 256).
Palette BuildOctreePalette(TDIBReader& reader, int colors, int depth, bool withSystemColors);

// A palette built from the pixels `skip` does not mark, with one entry kept for those it
// marks: the entry after the octree's colours (245) with system colours; without, entry
// min(colors, 255) after that many octree colours. The kept entry repeats entry 0, so
// that a nearest-colour match, which takes the lowest index on ties, never picks it.
struct TReservedPalette {
    Palette palette;
    std::uint8_t reserved = 0;
};
TReservedPalette BuildOctreePalette(TDIBReader& reader, const SeeThroughMask& skip, int colors,
                                    int depth, bool withSystemColors);

// The same for a bitmap, which is converted to 24 bits in place first.
Palette OctreePaletteForBitmap(Bitmap& bitmap, int colors, int depth, bool withSystemColors);

} // namespace pelmora
