#pragma once
// Game time follows real time down to 20 frames a second: a displayed frame runs the engine for
// the real time it took, and the engine's fixed physics steps catch up (at most three a frame at
// that pace). A longer frame counts as 1/20 s, so below 20 frames a second the game slows down
// rather than taking ever more steps per frame.
namespace qb {

inline constexpr double kMaxFrameStep = 1.0 / 20;

// The engine frames that one displayed frame runs.
struct FrameSlices {
    int count = 1;
    double step = 0;   // game seconds each
};

// `elapsed` real seconds (clamped to 0 .. kMaxFrameStep) times `speed` (tests run the game
// faster), cut into equal engine frames of at most kMaxFrameStep each.
FrameSlices sliceFrame(double elapsed, double speed);

} // namespace qb
