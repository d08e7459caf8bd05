#include "colour/ColorLookup.h"

#include <algorithm>
#include <cstdlib>

namespace pelmora {

TFastColorLookup::TFastColorLookup(const Palette& palette)
    : TColorLookup(palette), entries_(std::make_unique<std::array<PaletteEntry, 256>>()),
      cellTable_(std::make_unique<std::array<std::int16_t, kCellCount>>()),
      planes_(std::make_unique<std::array<std::array<std::int16_t, 256>, 3>>()) {
    colorCount_ = int(std::min<std::size_t>(palette.size(), entries_->size()));
    std::copy_n(palette.entries().begin(), colorCount_, entries_->begin());
    cellTable_->fill(-1);
    for (int i = 0; i < colorCount_; ++i) {
        const PaletteEntry& e = (*entries_)[std::size_t(i)];
        (*planes_)[0][std::size_t(i)] = e.peRed;
        (*planes_)[1][std::size_t(i)] = e.peGreen;
        (*planes_)[2][std::size_t(i)] = e.peBlue;
        std::int16_t& cell = (*cellTable_)[std::size_t(cellOf(e.peRed, e.peGreen, e.peBlue))];
        if (cell < 0) {
            cell = std::int16_t(i);
        }
    }
}

int TFastColorLookup::nearestEntry(int red, int green, int blue) const {
    // Distances first, then the first smallest one: the lowest index wins ties.
    std::array<std::int16_t, 256> distance;
    const auto& [reds, greens, blues] = *planes_;
    for (std::size_t i = 0; i < 256; ++i) {
        distance[i] = std::int16_t(std::abs(reds[i] - red) + std::abs(greens[i] - green) +
                                   std::abs(blues[i] - blue));
    }
    const auto end = distance.begin() + colorCount_;
    const auto nearest = std::min_element(distance.begin(), end);
    return nearest == end ? 0 : int(nearest - distance.begin());
}

namespace {

// Weighted brightness times 256.
int brightness256(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return blue * 29 + green * 150 + red * 77;
}

std::uint8_t answer(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                    std::uint8_t& outRed, std::uint8_t& outGreen, std::uint8_t& outBlue) {
    outRed = red;
    outGreen = green;
    outBlue = blue;
    return index;
}

} // namespace

TMonochromeLookup::TMonochromeLookup(const Palette& palette) : TColorLookup(palette) {
    colorCount_ = 2;
}

std::uint8_t TMonochromeLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                           std::uint8_t& outRed, std::uint8_t& outGreen,
                                           std::uint8_t& outBlue) {
    const std::uint8_t v = brightness256(red, green, blue) >= 32513 ? 255 : 0;
    return answer(v ? 1 : 0, v, v, v, outRed, outGreen, outBlue);
}

TGrayScaleLookup::TGrayScaleLookup(const Palette& palette) : TColorLookup(palette) {
    colorCount_ = 256;
}

std::uint8_t TGrayScaleLookup::MatchColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                          std::uint8_t& outRed, std::uint8_t& outGreen,
                                          std::uint8_t& outBlue) {
    const auto v = std::uint8_t(brightness256(red, green, blue) >> 8);
    return answer(v, v, v, v, outRed, outGreen, outBlue);
}

TNetscapeColorLookup::TNetscapeColorLookup(const Palette& palette) : TColorLookup(palette) {
    colorCount_ = 216;
}

std::uint8_t TNetscapeColorLookup::MatchColor(std::uint8_t red, std::uint8_t green,
                                              std::uint8_t blue, std::uint8_t& outRed,
                                              std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const int r = (red + 3) / 51, g = (green + 3) / 51, b = (blue + 3) / 51;
    return answer(std::uint8_t(r * 36 + g * 6 + b), std::uint8_t(51 * r), std::uint8_t(51 * g),
                  std::uint8_t(51 * b), outRed, outGreen, outBlue);
}

} // namespace pelmora
