#pragma once
#include "app/LaunchOptions.h"

#include "platform/Reflection.h"

#include <string>

namespace qb {

// Runs the game in a window, with sound and input, at the display's pace.
int runWindow(const ClassRegistry& classes, const LaunchOptions& options);

// Tells the player, in a small window, why the game cannot start; nothing without a display.
void showRefusal(const std::string& message);

} // namespace qb
