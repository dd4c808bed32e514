#pragma once
// A headless engine with the game's classes over the real data folder, for the menu scene
// "MainMenu" or a small scene of a test's own.
#include "support/EngineFixture.h"

#include "engine/PreferenceStore.h"

#include "game/GameClasses.h"
#include "game/ads/Ads_Manager.h"
#include "game/menu/GUIManager.h"

#include "platform/Text.h"
#include "platform/Time.h"

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

class MenuFixture : public EngineFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        registerGameClasses(classes);
        startEngine(QB_SOURCE_DATA_DIR);
    }

    // Loads "MainMenu" as a scene switch does and runs its first frame.
    void startMenu() {
        engine->requestLoad("MainMenu");
        frames(2, kFrame);
        ASSERT_EQ(engine->currentScene(), "MainMenu") << testing::PrintToString(errors());
    }
    // A small scene of the test's own: its objects, and a "Menu" object whose GUIManager gets
    // `fields`. Creation steps run; the first frame comes with the next frame.
    void loadMiniMenu(qb::Json objects, const qb::Json& fields) {
        objects.push_back({{"name", "Menu"}, {"behaviours", {{{"class", "GUIManager"}, {"fields", fields}}}}});
        loadJson({{"scene", "Mini"}, {"objects", std::move(objects)}});
    }
    // The same player folder under another settings file, as a new run of the app.
    void restartWithSettings(const qb::Json& settings) { startEngine(QB_SOURCE_DATA_DIR, writeSettings(settings)); }
    void run(double seconds, double step = kFrame) { frames(static_cast<int>(seconds / step + 0.5), step); }

    // An object by its path from a root: "TractorPanel/Select".
    qb::SceneObject at(std::string_view path) const { return expectObjectAt(engine->world(), path); }
    bool shown(std::string_view path) const { return at(path).activeInHierarchy(); }
    std::string text(std::string_view path) const { return at(path).get<qb::Text>().text; }

    // Clicks the button as a player would; it must be visible and uncovered.
    void press(std::string_view path) {
        qb::SceneObject button = at(path);
        ASSERT_TRUE(engine->ui().clickable(button.id())) << path << " cannot be clicked now";
        engine->press(button.id());
    }
    // Runs a public operation as a binding does.
    void call(std::string_view operation, int argument = 0) {
        GUIManager& menu = GUIManager::instance.get();
        engine->invoke(menu, *menu.classInfo().operation(operation), argument);
    }

    int pref(std::string_view key) { return engine->prefs().getInt(key); }
    bool hasPref(std::string_view key) { return engine->prefs().hasKey(key); }
    void setPref(std::string_view key, int value) { engine->prefs().setInt(key, value); }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : engine->log().lines()) {
            if (line.level == qb::LogLevel::Error) out.push_back(line.text);
        }
        return out;
    }

    TempDir settingsDir;
};
