#pragma once
// A small window of the game's own that tells the player why the game cannot start. It stays up
// until the player clicks OK, presses Enter or Escape, or closes it. The video system must be
// started.
#include "frontend/Letterbox.h"

#include <SDL.h>

#include <string>

namespace qb {

// Whether `event` ends the window: `box` is where the canvas sits in the window's own pixels.
bool endsRefusal(const SDL_Event& event, const Letterbox& box);

// An empty string once the player has closed it; else why no window could be shown.
std::string showRefusalWindow(const std::string& title, const std::string& message);

} // namespace qb
