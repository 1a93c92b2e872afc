// The fourteen board images as XPM data, drawn by tools/pegs at build time:
// index 2k is the ball of colour k, 2k+1 the same ball framed (the selected palette button),
// 12 the tile over the hidden code, 13 the empty hole.
#pragma once

namespace tarnix {

inline constexpr int kPegImages = 14;
inline constexpr int kTileImage = 12;
inline constexpr int kEmptyImage = 13;

extern const char* const* const kPegXpm[kPegImages];

}  // namespace tarnix
