#include "web/WebState.h"

#include "app/WindowState.h"

#include "engine/Engine.h"

#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Vehicle.h"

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

} // namespace

json webState(Engine& engine, int cssWidth, int cssHeight) {
    const Letterbox box = Letterbox::fit(cssWidth, cssHeight);
    json state = windowState(engine, cssWidth, cssHeight);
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
