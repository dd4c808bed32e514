#pragma once
#include <cstdint>

namespace qb::Time {

inline constexpr double kPhysicsStep = 0.02; // scaled seconds per fixed physics step

float scale();
void setScale(float scale);   // 0 freezes scaled time; negative values count as 0
float delta();                // scaled seconds of this frame
float realDelta();            // real seconds of this frame
double now();                 // scaled seconds since start
double realNow();             // real seconds since start
std::uint64_t frame();

} // namespace qb::Time
