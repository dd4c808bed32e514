#pragma once
// What a player would see of the game now, for tests that play through a window: the scene, the
// panels and buttons on show (buttons at their middles in window pixels), the ads, the driving
// input and what it steers, the analytics events sent.
#include "engine/UiSystem.h"
#include "frontend/Letterbox.h"

#include <nlohmann/json.hpp>

#include <string>

namespace qb {

class Engine;

// A thing on the canvas as the window shows it: `name`, its middle `at` and its `rect`
// [x, y, width, height], in window pixels.
nlohmann::json placed(const Letterbox& box, const std::string& name, const CanvasRect& rect);

nlohmann::json windowState(Engine& engine, int windowWidth, int windowHeight);

} // namespace qb
