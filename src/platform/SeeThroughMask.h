#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelmora {

// Which pixels of an image the game must not show, one byte per pixel (1 = see-through),
// rows from the top without padding. An empty mask stands for an image without any.
class SeeThroughMask {
public:
    SeeThroughMask() = default;
    // All pixels shown. Throws EInvalidGraphicOperation for sizes beyond the bitmap limits.
    SeeThroughMask(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return cells_.empty(); }

    bool at(int x, int y) const { return cells_[index(x, y)] != 0; }
    void set(int x, int y, bool seeThrough) { cells_[index(x, y)] = seeThrough ? 1 : 0; }
    const std::uint8_t* row(int y) const { return cells_.data() + index(0, y); }
    std::uint8_t* row(int y) { return cells_.data() + index(0, y); }

    // Whether any pixel is see-through, and how many are.
    bool any() const;
    std::size_t count() const;
    // The same mask as the row-by-row flags the transparency pass takes.
    std::vector<bool> toFlags() const;

    friend bool operator==(const SeeThroughMask&, const SeeThroughMask&) = default;

private:
    std::size_t index(int x, int y) const {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> cells_;
};

} // namespace pelmora
