#include "web/WebState.h"

#include "app/WindowState.h"

#include "engine/Engine.h"
#include "frontend/CanvasInput.h"
#include "frontend/QuitPrompt.h"
#include "frontend/ShareChooser.h"

#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Vehicle.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace qb {
namespace {

using nlohmann::json;

constexpr std::string_view kBalanceText = "Coins";   // the coin bar's number, in the menu and the garage

constexpr std::array<std::string_view, 5> kRoleNames{"gas", "brake", "left", "right", "wheel"};

json controls(Engine& engine, const Letterbox& box) {
    json shown = json::array();
    for (const UiElement& element : engine.ui().drawOrder()) {
        const SceneObject object(element.id);
        const DriveControl* control = object.tryGet<DriveControl>();
        if (!control) continue;
        json entry = placed(box, object.name(), element.rect);
        entry["role"] = kRoleNames.at(static_cast<std::size_t>(control->role));
        shown.push_back(entry);
    }
    return shown;
}

json balance(Engine& engine, const Letterbox& box) {
    for (const UiElement& element : engine.ui().drawOrder()) {
        const SceneObject object(element.id);
        const Text* text = object.tryGet<Text>();
        if (text && object.name() == kBalanceText) return {{"text", text->text}, {"rect", placed(box, "", element.rect)["rect"]}};
    }
    return nullptr;
}

// The buttons of one of the page's own layers, where a tap lands on them.
json layerButtons(const std::vector<OverlayButton>& buttons, const Letterbox& box) {
    json placedButtons = json::array();
    for (const OverlayButton& button : buttons) placedButtons.push_back(placed(box, button.label, button.rect));
    return placedButtons;
}

// The page's own layers over the game that are up now, and the buttons of the one that takes
// the taps, when it is the quit question or the chooser (the full-screen ad's are there already).
void addLayers(json& state, const CanvasInput& input, const ShareChooser& chooser, const Letterbox& box) {
    json layers = json::array();
    if (input.prompt().shown()) layers.push_back("quit");
    if (input.help().shown()) layers.push_back("help");
    if (chooser.up()) layers.push_back("share");
    state["layers"] = layers;
    const auto& overlays = input.overlays();
    const auto top = std::find_if(overlays.begin(), overlays.end(), [](const CanvasOverlay* overlay) { return overlay->up(); });
    if (input.prompt().shown()) {
        state["buttons"] = layerButtons(QuitPrompt::buttons(), box);
    } else if (top != overlays.end() && *top == &chooser) {
        state["buttons"] = layerButtons(ShareChooser::buttons(), box);
    }
}

} // namespace

json webState(Engine& engine, const CanvasInput& input, const ShareChooser& chooser, int cssWidth, int cssHeight) {
    const Letterbox box = Letterbox::fit(cssWidth, cssHeight);
    json state = windowState(engine, cssWidth, cssHeight);
    addLayers(state, input, chooser, box);
    json prefs = json::object();
    for (const std::string& key : engine.prefs().keys()) prefs[key] = engine.prefs().getInt(key);
    state["controls"] = controls(engine, box);
    state["balance"] = balance(engine, box);
    state["level"] = {{"levelNumber", engine.prefs().getInt("levelNumber")}, {"levelPlayed", engine.prefs().getInt("LevelPlayed")}};
    state["prefs"] = prefs;
    state["canvas"] = {cssWidth, cssHeight};
    return state;
}

} // namespace qb
