#pragma once

#include "colour/DIB.h"
#include "platform/Palette.h"

#include <array>
#include <cstdint>
#include <vector>

namespace pelmora {

// One entry of a DIB colour table: blue, green, red and a reserved zero.
struct RGBQuad {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
    friend bool operator==(const RGBQuad&, const RGBQuad&) = default;
};
using ColorTable = std::array<RGBQuad, 256>;

// A node of the colour octree. Nodes live in the quantizer's pool and refer to each other
// by pool index; 0 means none.
struct TOctreeNode {
    std::uint64_t SumRed = 0;
    std::uint64_t SumGreen = 0;
    std::uint64_t SumBlue = 0;
    std::uint32_t Hits = 0;
    std::uint32_t NextReducible = 0; // also links free nodes of the pool
    std::array<std::uint32_t, 8> Children{};
    bool LeafFlag = false;
};

// Collects the colours of an image in an octree and, whenever it holds more leaves than
// allowed, folds the deepest, most recently created branch into one averaged colour.
class TColorQuantizer {
public:
    // maxLeaves 1 .. 256, depth 1 .. 8; throws EInvalidGraphicOperation otherwise.
    TColorQuantizer(int maxLeaves, int depth);

    // Every pixel of the (24-bit) reader's bitmap, rows top to bottom, left to right.
    void AddPixels(TDIBReader& reader);
    // One pixel: inserts it and merges until the leaf limit holds again.
    void AddColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Writes the leaves' mean colours from entry 0 on; returns how many were written.
    int WriteColorTable(ColorTable& table) const;

    int LeafTotal() const { return leafTotal_; }

private:
    void InsertColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void MergeDeepest();
    void CollectLeaves(std::uint32_t node, ColorTable& table, int& counter) const;
    std::uint32_t createNode(int level);
    void freeNode(std::uint32_t node);

    std::vector<TOctreeNode> nodes_; // entry 0 is a sentinel so that index 0 means none
    std::uint32_t freeList_ = 0;
    std::uint32_t root_ = 0;
    int leafTotal_ = 0;
    std::array<std::uint32_t, 8> reducibleLists_{};
    int maxLeaves_;
    int depth_;
    // The leaf the previous colour ended in, valid until the next merge: runs of one
    // colour then skip the descent.
    std::uint32_t lastColor_ = 0xFFFFFFFFu; // no 24-bit colour
    std::uint32_t lastLeaf_ = 0;
};

// A palette built by the octree from every pixel of the reader's bitmap. With system
// colours it has 256 entries: system colours 0..9, up to 236 octree colours, black,
// system colours 10..19. Without, it has `colors` entries (1 .. 256).
Palette BuildOctreePalette(TDIBReader& reader, int colors, int depth, bool withSystemColors);

// The same for a bitmap, which is converted to 24 bits in place first.
Palette OctreePaletteForBitmap(Bitmap& bitmap, int colors, int depth, bool withSystemColors);

} // namespace pelmora
