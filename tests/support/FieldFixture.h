#pragma once
// The small level-play scene with what the trigger rules of the field use: the tractor's
// collisions and animator, the field bar's fill, the completion sound and confetti, a farmer
// that can touch, a tool volume "Rake" and a catching volume "Catcher" that stay active at
// every level, and whatever patches, coins or creatures a test adds as more root objects.
#include "support/LevelPlayFixture.h"

#include "game/field/PlayerCollision.h"
#include "game/field/StartEnemies.h"

#include "platform/Image.h"
#include "platform/Physics.h"

#include <vector>

inline qb::Json& rootNamed(qb::Json& scene, std::string_view name) {
    for (qb::Json& object : scene["objects"]) {
        if (object["name"] == name) return object;
    }
    throw std::logic_error("the scene has no root " + std::string(name));
}

inline qb::Json triggerBox() { return {{"box", {{"trigger", true}}}}; }

// Root `name` holding `count` patches tagged `tag`, each with one child per entry of
// `children` (active or not).
inline qb::Json patchField(std::string name, std::string tag, int count, std::vector<bool> children = {true, false}) {
    qb::Json kids = qb::Json::array();
    for (std::size_t k = 0; k < children.size(); ++k) {
        kids.push_back({{"name", "Look " + std::to_string(k)}, {"active", static_cast<bool>(children[k])}});
    }
    return {{"name", std::move(name)}, {"children", {{{"row", {{"count", count}, {"name", "Patch {n}"},
        {"template", {{"tag", std::move(tag)}, {"components", triggerBox()}, {"children", kids}}}}}}}}};
}

inline qb::Json fieldScene(const std::vector<qb::Json>& extra, bool pickups, const LevelSceneOptions& level) {
    qb::Json scene = levelScene(level);
    qb::Json& tractor = rootNamed(scene, "Tractor");
    tractor["components"]["box"] = qb::Json::object();
    tractor["components"]["animator"] = {{"states", {"drive", "circle"}}, {"state", "drive"}};
    if (pickups) {
        tractor["behaviours"] = {{{"class", "PlayerCollision"}, {"fields", {
            {"fadepanel", "FadePanel"}, {"compsound", "CompleteSound"}, {"Controls", "Controls"},
            {"Confetti", "Confetti"}, {"coin", "coin_chime"}, {"Horse", "horse"}}}}};
    }
    qb::Json& farmer = rootNamed(scene, "Farmer");
    farmer["tag"] = "Farmer";
    farmer["components"] = {{"box", qb::Json::object()}};
    for (qb::Json& item : rootNamed(scene, "HUD")["children"]) {
        if (item["name"] == "FieldBar") item["children"] = {{{"name", "Fill"}, {"components", {{"image", {{"fill", 0}}}}}}};
    }
    auto& objects = scene["objects"];
    objects.push_back({{"name", "CompleteSound"}, {"active", false}, {"components", {{"audio", {{"clip", "complete"}}}}}});
    objects.push_back({{"name", "Confetti"}, {"active", false}, {"components", {{"particles", qb::Json::object()}}}});
    objects.push_back({{"name", "Rake"}, {"components", triggerBox()}, {"behaviours", {{{"class", "ToolsTrigger"}}}}});
    objects.push_back({{"name", "Catcher"}, {"components", triggerBox()}, {"behaviours", {{{"class", "KillAnimals"}}}}});
    for (const qb::Json& object : extra) objects.push_back(object);
    return scene;
}

class FieldFixture : public LevelPlayFixture {
protected:
    void writeFieldScene(const std::vector<qb::Json>& extra = {}, bool pickups = true, const LevelSceneOptions& level = {}) {
        std::ofstream(data.path() / "scenes" / "GamePlay.json") << fieldScene(extra, pickups, level).dump();
    }
    // Loads the level and starts it from the instruction panel, so the clock runs.
    void start(int level) {
        play(level);
        call("lvlStart");
    }

    bool enter(qb::SceneObject a, qb::SceneObject b) { return engine->deliverTrigger(qb::TriggerKind::Enter, a.id(), b.id()); }
    bool stay(qb::SceneObject a, qb::SceneObject b) { return engine->deliverTrigger(qb::TriggerKind::Stay, a.id(), b.id()); }
    bool leave(qb::SceneObject a, qb::SceneObject b) { return engine->deliverTrigger(qb::TriggerKind::Leave, a.id(), b.id()); }

    qb::SceneObject patch(std::string_view field, int n) const { return at(std::string(field) + "/Patch " + std::to_string(n)); }
    // The rake works patches 1 to `last` of the field, each for one physics step.
    void work(std::string_view field, int first, int last) {
        for (int n = first; n <= last; ++n) stay(at("Rake"), patch(field, n));
    }

    float barFill() const { return at("HUD/FieldBar/Fill").get<qb::Image>().fill(); }
    bool tractorHeld() const { return at("Tractor").get<qb::RigidBody>().isKinematic; }
    int balance() const { return qb::Prefs::getInt(PrefKeys::coin_collect); }
    qb::SceneObject effect(int slot) const { return level().Tools[slot].child(0); }
};
