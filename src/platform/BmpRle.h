#pragma once

#include "platform/ByteReader.h"
#include "platform/DibHeader.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace pelmora {

// Expands RLE8 or RLE4 data at `offset` into top-down 8-bit or 4-bit rows of `stride`
// bytes that start out as index 0. Runs beyond the image are clipped; data that ends inside
// a command, or before the end-of-bitmap marker while rows remain, is an error.
void expandRle(const ByteReader& in, std::size_t offset, const DibHeader& h,
               std::span<std::uint8_t> rows, std::size_t stride);

} // namespace pelmora
