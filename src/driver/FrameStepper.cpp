/*
 * Turns seconds into a frame count and runs the engine that many times at a fixed step. The frame
 * limit is checked in framesFor(); run() takes its count as given.
 */
#include "driver/FrameStepper.h"

#include "driver/DriverError.h"

#include "engine/Engine.h"

#include <cmath>
#include <string>

namespace qb {

// A refused step leaves the old one in place. Keeping it above 0 also protects the division in
// framesFor().
void FrameStepper::setStep(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 1) throw DriverError("the step must be above 0 and at most 1 second");
    step_ = seconds;
}

std::uint64_t FrameStepper::framesFor(double seconds) const {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) {
        throw DriverError("seconds must be from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)));
    }
    const double steps = seconds / step_;
    // 1 / (1/60) is a hair above 60: a whole number of steps within rounding noise stays whole.
    const double nearest = std::round(steps);
    // At the default step, 1.01 seconds is 60.6 steps and becomes 61 frames; 0 seconds gives 0.
    const double frames = std::abs(steps - nearest) < 1e-6 ? nearest : std::ceil(steps);
    // Compared as a double, before the cast, because converting a value too large for the integer
    // type is undefined.
    if (frames > static_cast<double>(maxFrames_)) {
        throw DriverError("that takes more than " + std::to_string(maxFrames_) + " frames, the most one command runs");
    }
    return static_cast<std::uint64_t>(frames);
}

void FrameStepper::run(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames; ++i) engine_.runFrame(step_);
}

} // namespace qb
