#pragma once
// The test hook's picture of the game (docs/web.md): what the desktop's paced window answers,
// with positions in the canvas's CSS pixels, and the on-screen driving controls, the coin balance
// as shown, the stored progress, the whole preference store, and the page's own layers that are up
// (the quit question, the controls card, the share chooser) and their buttons.
#include <nlohmann/json.hpp>

namespace qb {

class CanvasInput;
class Engine;
class ShareChooser;

nlohmann::json webState(Engine& engine, const CanvasInput& input, const ShareChooser& chooser, int cssWidth, int cssHeight);

} // namespace qb
