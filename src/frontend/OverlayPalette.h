#pragma once
// The colours the window's own layers share (labels, the controls card, the share chooser, the
// refusal window), so they read as one family beside the scene's colours.
#include "platform/Math.h"

namespace qb::OverlayPalette {

constexpr Color kCream{1, 0.96f, 0.84f, 1};
constexpr Color kGold{1, 0.84f, 0.25f, 1};
constexpr Color kCard{0.12f, 0.24f, 0.17f, 0.97f};
constexpr Color kShade{0, 0, 0, 0.55f};

} // namespace qb::OverlayPalette
