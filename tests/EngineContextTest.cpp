// One engine holds everything a run keeps: an engine started after another, in the same
// process, starts from the defaults the first one started from, and what lives beside the
// engine's own systems (its parts) goes with it, after its scene objects.
#include "support/EngineFixture.h"

#include "engine/SettingsStore.h"

#include "game/GameClasses.h"
#include "game/field/StartEnemies.h"
#include "game/level/timecontrol.h"
#include "game/menu/GUIManager.h"
#include "game/services/ANALYTICS.h"

#include "platform/AdsSdk.h"
#include "platform/AnalyticsSdk.h"
#include "platform/Application.h"
#include "platform/Vehicle.h"
#include "platform/VehicleInput.h"

#include "sdk/ads/AdsStandIn.h"
#include "sdk/analytics/AnalyticsStandIn.h"
#include "sdk/android/AndroidStandIn.h"
#include "sdk/vehicle/VehiclePackage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using qb::Json;

namespace {

// Runs engines one after another in a single process to show that nothing leaks from one to the
// next, and that an engine takes its parts down in a fixed order. The first test reads a table of
// states on a new engine, changes each, destroys the engine and reads them again on a second one.
// The other uses parts that write a note as they are destroyed. Game classes are registered in
// SetUp because a scene in the table names one of them.
class EngineContextTest : public EngineFixture {
protected:
    void SetUp() override { registerGameClasses(classes); }
};

// Something a run keeps, how a run changes it, and how it reads.
struct KeptState {
    const char* what;
    std::function<void()> change;
    // Returning Json lets rows with a flag, a count or several values be compared by the same
    // loop.
    std::function<Json()> read;
};

TEST_F(EngineContextTest, AnEngineStartedAfterAnotherSeesNoneOfWhatTheFirstChanged) {
    // The lambdas that capture `this` look up `engine` when they are called, so the same rows work
    // on the second engine after the first is gone.
    const std::vector<KeptState> rows = {
        {"published instance",
         [this] { loadJson({{"scene", "Reporter"}, {"objects", {{{"name", "Analytics"}, {"behaviours", {{{"class", "ANALYTICS"}}}}}}}}); },
         [] { return Json(ANALYTICS::instance.exists()); }},
        {"static fields",
         [] {
             GUIManager::totalLevel = 60;
             GUIManager::isAppOpen = false;
             timecontrol::StopLevelTime = 1;
             StartEnemies::EnemyCount = 7;
         },
         [] { return Json{GUIManager::totalLevel, GUIManager::isAppOpen, timecontrol::StopLevelTime, StartEnemies::EnemyCount}; }},
        {"control scheme", [] { qb::VehicleControls::select(qb::ControlScheme::Tilt); },
         [] { return Json(static_cast<int>(qb::VehicleControls::selected())); }},
        {"vehicle input",
         [] {
             qb::VehicleInput::setKeys({.throttle = 1, .steer = 0.5f});
             qb::VehicleInput::setTilt(-1);
         },
         [] {
             const qb::DriveAxes held = qb::VehicleInput::current();
             return Json{held.throttle, held.brake, held.steer};
         }},
        {"vehicle package", [this] { engine->part<qb::VehiclePackage>(); },
         [] { return Json(qb::VehiclePackage::running() != nullptr); }},
        {"ads stand-in",
         [] {
             qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
             qb::Ads::BannerView::create("7301946582710364/4028716395", qb::Ads::kStandardBanner, qb::Ads::AdPosition::Top);
         },
         [] { return Json{qb::adsStandIn().calls().size(), qb::adsStandIn().mode() == qb::AdsStandIn::Mode::Auto}; }},
        {"analytics stand-in", [] { qb::Analytics::sendEvent("LevelStart3"); },
         [] { return Json(qb::analyticsStandIn().events().size()); }},
        {"bridge stand-in",
         [] {
             qb::androidStandIn().setActivityRunning(false);
             qb::androidStandIn().recordStart(qb::StartedIntent{"android.intent.action.SEND", "text/plain", {}, std::nullopt});
         },
         [] { return Json{qb::androidStandIn().activityRunning(), qb::androidStandIn().started().size()}; }},
        {"settings", [this] { engine->settings().override("app.identifier", "com.changed.for.one.run"); },
         [] { return Json(qb::Application::identifier()); }},
    };

    startEngine();
    // Read before any row makes its change, so these are the defaults a new engine gives.
    std::vector<Json> fresh;
    for (const KeptState& row : rows) fresh.push_back(row.read());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].change();
        // A change that does not show in read() would make the final comparison pass without
        // proving anything.
        EXPECT_NE(rows[i].read(), fresh[i]) << rows[i].what << ": the first run did not change it";
    }
    // The first engine must be gone before the next starts; whatever it cleans up happens here.
    engine.reset();

    startEngine();
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].read(), fresh[i]) << rows[i].what;
}

// The notes are written while the engine is being destroyed, so they go to a vector outside it. It
// must be set before a part is destroyed and stay alive until the engine is gone.
std::vector<std::string>* goneParts = nullptr;

// Parts that say, as they go, which they are and how many scene objects were left.
template <char Name>
struct NotingPart {
    explicit NotingPart(qb::Engine& engine) : engine(engine) {}
    // Asks the world for its count, so the world itself has to outlive the parts even though its
    // objects do not.
    ~NotingPart() { goneParts->push_back(std::string(1, Name) + " " + std::to_string(engine.world().count())); }
    qb::Engine& engine;
};

// Stands on part 'a', which it makes first.
struct StandingPart : NotingPart<'b'> {
    // Part 'a' is requested while this constructor is still running, so it is finished first and,
    // with the last made going first, is still there when this part is destroyed.
    explicit StandingPart(qb::Engine& engine) : NotingPart(engine), under(engine.part<NotingPart<'a'>>()) {}
    NotingPart<'a'>& under;
};

TEST_F(EngineContextTest, PartsAreMadeOnceAndGoAfterTheSceneObjectsLastMadeFirst) {
    std::vector<std::string> gone;
    goneParts = &gone;
    startEngine();
    engine->world().create("Left over");
    StandingPart& standing = engine->part<StandingPart>();
    EXPECT_EQ(&engine->part<StandingPart>(), &standing);
    EXPECT_EQ(&engine->part<NotingPart<'a'>>(), &standing.under);
    // findPart only looks; unlike part(), it does not make what is missing.
    EXPECT_EQ(engine->findPart<NotingPart<'c'>>(), nullptr);

    engine.reset();
    // The zeros show that the left-over object was already gone when the first part went.
    EXPECT_THAT(gone, ElementsAre("b 0", "a 0"));
    goneParts = nullptr;
}

} // namespace
