#pragma once
#include <cstdint>

namespace qb {

class Engine;

// Runs the engine's frames for the driver, each `step` real seconds long. The clocks are
// simulated: frames run back to back, as fast as the machine allows.
class FrameStepper {
public:
    static constexpr double kDefaultStep = 1.0 / 60.0;
    static constexpr double kMaxSeconds = 36000;   // per `run`

    FrameStepper(Engine& engine, std::uint64_t maxFrames) : engine_(engine), maxFrames_(maxFrames) {}

    double step() const { return step_; }
    void setStep(double seconds);               // DriverError unless 0 < seconds <= 1
    std::uint64_t maxFrames() const { return maxFrames_; }
    // Frames that cover that many seconds: whole steps, rounded up. DriverError for bad seconds
    // or more than maxFrames().
    std::uint64_t framesFor(double seconds) const;
    void run(std::uint64_t frames);

private:
    Engine& engine_;
    std::uint64_t maxFrames_;
    double step_ = kDefaultStep;
};

} // namespace qb
