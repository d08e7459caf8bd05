#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pelmora {

enum PngFilterType : std::uint8_t { ftNone = 0, ftSub = 1, ftUp = 2, ftAverage = 3, ftPaeth = 4 };

// The filter types tried on each scanline; bit t stands for type t.
using PngFilterSet = std::bitset<5>;

// The filter types the writer tries: Sub, Up, Average and Paeth.
inline const PngFilterSet kAllPredictors{0b11110};

// One filtered scanline: its type byte and the filtered bytes.
struct FilteredRow {
    PngFilterType type;
    std::span<const std::uint8_t> bytes;
};

// Filters the rows of one image of 8-bit pixels, top row first. For each row every type in
// the set is tried and scored by how often a byte repeats one of the two before it (a
// cheap guess at what deflate will find); the best score wins, the lower type on a tie,
// and a row where nothing scores stays unfiltered. A set of one type is used as it is.
class ScanlineFilter {
public:
    ScanlineFilter(std::size_t width, PngFilterSet filters);

    // The result stays valid until the next call and as long as `raw` does.
    FilteredRow next(std::span<const std::uint8_t> raw);

private:
    void apply(PngFilterType type, std::span<const std::uint8_t> raw);
    std::span<const std::uint8_t> output(PngFilterType type,
                                         std::span<const std::uint8_t> raw) const;

    PngFilterSet filters_;
    std::vector<std::uint8_t> prior_;
    std::array<std::vector<std::uint8_t>, 5> outputs_; // only for the types in the set
};

// How many bytes from the third on equal one of the two bytes before them.
std::size_t repeatScore(std::span<const std::uint8_t> row);

} // namespace pelmora
