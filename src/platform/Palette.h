#pragma once

#include "platform/Color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// One entry of a logical palette: red, green, blue and a flags byte.
struct PaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;

    Color color() const { return makeColor(peRed, peGreen, peBlue); }
    static PaletteEntry fromColor(Color c, std::uint8_t flags = 0) {
        return {redOf(c), greenOf(c), blueOf(c), flags};
    }
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// A logical palette of up to 256 entries. Whoever holds one owns it.
class Palette {
public:
    static constexpr std::size_t kMaxEntries = 256;

    Palette() = default;
    // Throws EInvalidGraphicOperation for more than 256 entries.
    explicit Palette(std::vector<PaletteEntry> entries);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const PaletteEntry& operator[](std::size_t i) const { return entries_[i]; }
    const std::vector<PaletteEntry>& entries() const { return entries_; }

    // Index of the entry nearest to the colour by squared RGB distance, lowest index on
    // ties; -1 for an empty palette.
    int nearestIndex(Color color) const;
    // Lowest index holding exactly this colour, or -1.
    int exactIndex(Color color) const;

    // The 20 colours of the stock default palette, in order.
    static const Palette& systemPalette();
    // A fixed 256-colour palette (6x6x6 cube, a grey ramp and the system colours).
    static const Palette& halftonePalette();

    friend bool operator==(const Palette&, const Palette&) = default;

private:
    std::vector<PaletteEntry> entries_;
};

inline constexpr std::array<PaletteEntry, 20> kSystemColors = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
}};

} // namespace pelmora
