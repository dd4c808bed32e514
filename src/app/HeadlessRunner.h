#pragma once
#include "app/LaunchOptions.h"

#include "platform/Reflection.h"

namespace qb {

// Runs the game with no window, GPU or sound device: under the driver, or on its own.
int runHeadless(const ClassRegistry& classes, const LaunchOptions& options);

} // namespace qb
