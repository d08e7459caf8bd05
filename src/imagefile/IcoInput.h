#pragma once

#include "imagefile/RasterImage.h"

#include <vector>

namespace pelmora {

struct IconEntry {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
};

// An icon file. Like a desktop icon it reports the standard icon size; its picture is the
// entry nearest to that size, scaled to it and drawn over white with its mask or alpha.
class TIconImage : public TRasterImage {
public:
    static constexpr int kIconSize = 32;

    void loadFromData(std::span<const std::uint8_t> data) override;

    const std::vector<IconEntry>& entries() const { return entries_; }

    // At the icon size: pixels its mask or alpha (below 128) leaves out are see-through.
    StraightImage straightImage() const override { return straight_; }

private:
    std::vector<IconEntry> entries_;
    StraightImage straight_;
};

} // namespace pelmora
