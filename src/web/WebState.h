#pragma once
// The test hook's picture of the game (docs/web.md): what the desktop's paced window answers,
// with positions in the canvas's CSS pixels, and the on-screen driving controls, the coin balance
// as shown, the stored progress and the whole preference store.
#include <nlohmann/json.hpp>

namespace qb {

class Engine;

nlohmann::json webState(Engine& engine, int cssWidth, int cssHeight);

} // namespace qb
