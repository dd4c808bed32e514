#pragma once
#include "app/LaunchOptions.h"

#include "platform/Reflection.h"

namespace qb {

// Runs the game in a window, with sound and input, at the display's pace.
int runWindow(const ClassRegistry& classes, const LaunchOptions& options);

} // namespace qb
