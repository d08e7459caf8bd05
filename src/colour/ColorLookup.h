#pragma once

#include "platform/Palette.h"

#include <array>
#include <cstdint>
#include <memory>

namespace pelmora {

// Maps a colour to a palette index and gives that entry's own colour, which the dither
// engines need for the error they spread.
class TColorLookup {
public:
    explicit TColorLookup(const Palette&) {}
    virtual ~TColorLookup() = default;
    TColorLookup(const TColorLookup&) = delete;
    TColorLookup& operator=(const TColorLookup&) = delete;

    virtual std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                    std::uint8_t& outRed, std::uint8_t& outGreen,
                                    std::uint8_t& outBlue) = 0;

    // Palette entries served; 0 means nothing can be matched.
    int ColorCount() const { return colorCount_; }

protected:
    int colorCount_ = 0;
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

    // The same without the virtual call, for the dither engines' inner loops.
    std::uint8_t match(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
        const int cell = cellOf(red, green, blue);
        int index = (*cellTable_)[std::size_t(cell)];
        if (index < 0) {
            index = nearestEntry(red, green, blue);
            (*cellTable_)[std::size_t(cell)] = std::int16_t(index);
        }
        const PaletteEntry& e = (*entries_)[std::size_t(index)];
        outRed = e.peRed;
        outGreen = e.peGreen;
        outBlue = e.peBlue;
        return std::uint8_t(index);
    }

    static constexpr int cellOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return (blue >> 3) * 1024 + (green >> 3) * 32 + (red >> 3);
    }

private:
    int nearestEntry(int red, int green, int blue) const;

    std::unique_ptr<std::array<PaletteEntry, 256>> entries_;
    std::unique_ptr<std::array<std::int16_t, kCellCount>> cellTable_;
    // The entries again, one array per channel, so the full search vectorises.
    std::unique_ptr<std::array<std::array<std::int16_t, 256>, 3>> planes_;
};

// Black (index 0) or white (index 1) by weighted brightness.
class TMonochromeLookup final : public TColorLookup {
public:
    explicit TMonochromeLookup(const Palette& palette);
    std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen,
                            std::uint8_t& outBlue) override;
};

// Grey i (index i) for weighted brightness i.
class TGrayScaleLookup final : public TColorLookup {
public:
    explicit TGrayScaleLookup(const Palette& palette);
    std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen,
                            std::uint8_t& outBlue) override;
};

// The 6 x 6 x 6 colour cube, entry r * 36 + g * 6 + b = (51r, 51g, 51b).
class TNetscapeColorLookup final : public TColorLookup {
public:
    explicit TNetscapeColorLookup(const Palette& palette);
    std::uint8_t MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                            std::uint8_t& outRed, std::uint8_t& outGreen,
                            std::uint8_t& outBlue) override;
};

} // namespace pelmora
