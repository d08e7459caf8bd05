#pragma once

#include "platform/Palette.h"

#include <array>
#include <cstdint>
#include <memory>

namespace pelmora {

// A colour value's channels, as the matchers and dither engines hand them out.
inline void splitColor(Color c, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
    red = redOf(c);
    green = greenOf(c);
    blue = blueOf(c);
}

// Maps a colour to a palette index and gives that entry's own colour, which the dither
// engines need for the error they spread.
class TColorLookup {
public:
    // colorCount: the palette entries served; 0 means nothing can be matched.
    explicit TColorLookup(int colorCount) : colorCount_(colorCount) {}
    virtual ~TColorLookup() = default;
    TColorLookup(const TColorLookup&) = delete;
    TColorLookup& operator=(const TColorLookup&) = delete;

    virtual std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                    std::uint8_t& outRed, std::uint8_t& outGreen,
                                    std::uint8_t& outBlue) = 0;

    int ColorCount() const { return colorCount_; }

private:
    const int colorCount_;
};

// Nearest entry by the sum of absolute channel differences (lowest index on ties), behind
// a cache of 32768 cells of 8 x 8 x 8 colours. The first answer for a cell is final for
// every colour of the cell, and a palette colour's cell belongs to its earliest entry.
class TFastColorLookup final : public TColorLookup {
public:
    static constexpr int kCellCount = 32768;

    explicit TFastColorLookup(const Palette& palette);

    std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen,
                            std::uint8_t& outBlue) override {
        return match(red, green, blue, outRed, outGreen, outBlue);
    }

    // The same without the virtual call, for the dither engines' inner loops: the colour
    // and the answer's colour as colour values (red in the lowest byte).
    std::uint8_t match(std::uint32_t rgb, std::uint32_t& entryRgb) {
        std::uint32_t& cell = cellTable_[std::size_t(cellOfRgb(rgb))];
        if (cell == emptyCell_) {
            cell = answer(nearestEntry(redOf(rgb), greenOf(rgb), blueOf(rgb)));
        }
        entryRgb = cell & 0xFFFFFF;
        return std::uint8_t(cell >> 24);
    }

    std::uint8_t match(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
        std::uint32_t entry;
        const std::uint8_t index = match(makeColor(red, green, blue), entry);
        splitColor(entry, outRed, outGreen, outBlue);
        return index;
    }

    static constexpr int cellOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3);
    }
    static constexpr int cellOfRgb(std::uint32_t rgb) {
        return int(((rgb >> 3) & 0x1F) | ((rgb >> 6) & 0x3E0) | ((rgb >> 9) & 0x7C00));
    }

private:
    int nearestEntry(int red, int green, int blue) const;
    int nearestWithin254(int red, int green, int blue) const;
    std::uint32_t answer(int index) const {
        return std::uint32_t(index) << 24 | entryRgb_[std::size_t(index)];
    }

    // Held inline (the matcher lives on the heap): the inner loops reach them without
    // loading a pointer first. The entries' colours as colour values, flags dropped.
    std::array<std::uint32_t, 256> entryRgb_{};
    // Per cell the answer's index (top byte) and colour, so that a hit is one load.
    std::array<std::uint32_t, kCellCount> cellTable_;
    // Marks a cell without an answer: index 0 with a colour entry 0 does not have.
    std::uint32_t emptyCell_ = 0;
    // The entries again, one byte array per channel, for the vector search. Places past
    // the palette repeat entry 0, which they can never beat.
    std::array<std::array<std::uint8_t, 256>, 3> planes_{};
};

// A matcher that answers by a fixed rule over a fixed palette instead of searching one.
class TRuleLookup : public TColorLookup {
public:
    // Index for a colour; sets the entry's colour value (red in the lowest byte).
    using Rule = std::uint8_t (*)(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                  Color& entry);

    TRuleLookup(int colorCount, Rule rule);
    std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen,
                            std::uint8_t& outBlue) final;

private:
    Rule rule_;
};

// Black (index 0) or white (index 1) by weighted brightness.
class TMonochromeLookup final : public TRuleLookup {
public:
    TMonochromeLookup();
};

// Grey i (index i) for weighted brightness i.
class TGrayScaleLookup final : public TRuleLookup {
public:
    TGrayScaleLookup();
};

// The 6 x 6 x 6 colour cube, entry r * 36 + g * 6 + b = (51r, 51g, 51b).
class TNetscapeColorLookup final : public TRuleLookup {
public:
    TNetscapeColorLookup();
};

} // namespace pelmora
