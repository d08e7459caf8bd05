#pragma once

namespace pelmora::bench {

// Benchmark labels, by dither kind.
inline const char* const kDitherNames[] = {"None",   "FloydSteinberg", "Stucki", "Sierra",
                                           "Jarvis", "StevensonArce",  "Burkes"};

} // namespace pelmora::bench
