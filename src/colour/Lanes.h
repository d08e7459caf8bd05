#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelmora {

// Red, green, blue and a spare lane (kept 0) in one 128-bit register, so that the
// per-channel arithmetic of the dither engines runs once per pixel instead of three times.
using Lanes = std::int32_t __attribute__((vector_size(16)));

// Division by 2^shift rounding toward zero, as integer division does.
template <int shift> Lanes divideTowardZero(Lanes v) {
    return (v + ((v >> 31) & ((1 << shift) - 1))) >> shift;
}

// A colour value (red in the lowest byte) as lanes, and back with each lane clamped to
// 0 .. 255. Saturating packs do the clamping in two steps on the dither engines' critical
// path.
#if defined(__SSE2__)
inline Lanes lanesOf(std::uint32_t rgb) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(int(rgb));
    return Lanes(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

inline std::uint32_t clampedRgb(Lanes v) {
    const __m128i words = _mm_packs_epi32(__m128i(v), __m128i(v));
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}
#else
inline Lanes lanesOf(std::uint32_t rgb) {
    return Lanes{int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF), 0};
}

inline std::uint32_t clampedRgb(Lanes v) {
    v = v < 0 ? 0 : v;
    v = v > 255 ? 255 : v;
    return std::uint32_t(v[0]) | std::uint32_t(v[1]) << 8 | std::uint32_t(v[2]) << 16;
}
#endif

} // namespace pelmora
