// LevelManager on a small gameplay scene: what creation and the first frame switch on, the
// tractor's hold and release, and how far a bad stored value lets the set-up go.
#include "support/LevelPlayFixture.h"

#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Vehicle.h"
#include "platform/VehicleInput.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

class LevelManagerTest : public LevelPlayFixture {
protected:
    bool held() const { return at("Tractor").get<qb::RigidBody>().isKinematic; }
    const qb::ChaseCamera& chase() const { return at("MainCamera").get<qb::ChaseCamera>(); }
    const qb::Vec3 kScenePosition{-5, 0, -5};

    // The driving controls as the window shows them: a gas pedal and a steering wheel on the canvas.
    void writeSceneWithPedals() {
        qb::Json scene = levelScene({});
        auto control = [](const char* name, const char* role, float x) {
            return qb::Json{{"name", name}, {"components", {
                {"rect", {{"offset", {x, 0}}, {"size", {240, 240}}}}, {"button", qb::Json::object()},
                {"animation", qb::Json::object()}, {"drivecontrol", {{"role", role}}}}}};
        };
        for (qb::Json& object : scene["objects"]) {
            if (object["name"] != "Controls") continue;
            object["components"] = {{"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}}};
            object["children"] = {control("GasBtn", "gas", 400), control("Wheel", "wheel", -400)};
        }
        std::ofstream(data.path() / "scenes" / "GamePlay.json") << scene.dump();
    }
    qb::Vec2 centreOf(std::string_view path) const { return engine->ui().rectOf(at(path).id()).center(); }
};

TEST_F(LevelManagerTest, ATractorLevelShowsItsLevelAndTractorAtItsStart) {
    play(5, 2);
    EXPECT_EQ(level().levelNumber, 5);
    EXPECT_TRUE(shown("Levels/Level 5"));
    EXPECT_FALSE(shown("Levels/Level 4"));
    EXPECT_EQ(level().player, at("Tractor/Model 3"));
    EXPECT_TRUE(shown("Tractor/Model 3"));
    EXPECT_FALSE(shown("Tractor/Model 1"));
    EXPECT_TRUE(shown("Tractor"));
    EXPECT_EQ(at("Tractor").position(), at("StartPoints/Start 5").position());
    EXPECT_NEAR(at("Tractor").eulerAngles().y, 30, 1e-3);
    EXPECT_FALSE(shown("Farmer"));
    EXPECT_TRUE(shown("Scenery/Trees"));
    EXPECT_FALSE(anyError());
}

TEST_F(LevelManagerTest, LevelOneStartsOnFootWithTheChosenParkedTractor) {
    play(1, 2);
    for (int n = 1; n <= 60; ++n) EXPECT_FALSE(shown("Levels/Level " + std::to_string(n))) << n;
    EXPECT_FALSE(shown("Tractor"));
    EXPECT_FALSE(shown("Tractor/Model 3"));
    EXPECT_EQ(at("Tractor").position(), kScenePosition);
    EXPECT_TRUE(shown("Farmer"));
    EXPECT_TRUE(shown("Parked/Parked 3"));
    EXPECT_FALSE(shown("Parked/Parked 1"));
    EXPECT_FALSE(shown("Scenery/Trees"));
    EXPECT_FALSE(shown("Scenery/Barn"));
    EXPECT_EQ(at("Controls/GasBtn").get<qb::LegacyAnimation>().lastClip(), "GasPopup");
    for (int slot = 0; slot < 5; ++slot) EXPECT_FALSE(shown("Tractor/Tools/Tool " + std::to_string(slot)));
    EXPECT_EQ(chase().distance, 12);
    EXPECT_FALSE(chase().autoFocus);
}

// The hold counts scaled time, which stands still behind the instruction panel.
TEST_F(LevelManagerTest, TheTractorIsHeldFourTenthsOfASecondIntoPlayUntilTheGas) {
    play(10);
    seconds(5);
    EXPECT_FALSE(held());
    call("lvlStart");
    seconds(0.35);
    EXPECT_FALSE(held());
    seconds(0.1);
    EXPECT_TRUE(held());

    call(LevelManager::instance, "PlayGame");
    EXPECT_FALSE(held());
    EXPECT_EQ(at("Controls/GasBtn").get<qb::LegacyAnimation>().lastClip(), "GasSet");
}

// Whatever the player first drives with does what the gas button does, under every scheme: the
// held tractor goes at once, without a click on the gas, and the hint to the controls goes.
TEST_F(LevelManagerTest, TheFirstDrivingInputOfAnyKindLetsTheHeldTractorGo) {
    struct Row {
        const char* what;
        int controls;
        std::function<void()> drive;
    };
    const Row rows[] = {
        {"the up key", 0, [] { qb::VehicleInput::setKeys({.throttle = 1}); }},
        {"a steering key alone", 1, [] { qb::VehicleInput::setKeys({.steer = -1}); }},
        {"the brake key", 2, [] { qb::VehicleInput::setKeys({.brake = 1}); }},
        {"tilt", 2, [] { qb::VehicleInput::setTilt(0.5f); }},
        {"a finger down on the gas pedal", 0, [this] { qb::VehicleInput::hold(1, at("Controls/GasBtn").id(), centreOf("Controls/GasBtn")); }},
        {"a finger holding the wheel still", 1, [this] { qb::VehicleInput::hold(1, at("Controls/Wheel").id(), centreOf("Controls/Wheel")); }},
    };
    writeSceneWithPedals();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        qb::Prefs::setInt(PrefKeys::controls, row.controls);
        play(10);
        call("lvlStart");
        seconds(1);
        ASSERT_TRUE(held());
        seconds(1);
        EXPECT_TRUE(held()) << "nothing lets it go by itself";
        at("HUD/StartHand").setActive(true);   // as a walk's hand-over leaves it
        row.drive();
        frames(1);
        EXPECT_FALSE(held());
        EXPECT_EQ(at("Controls/GasBtn").get<qb::LegacyAnimation>().lastClip(), "GasSet");
        EXPECT_FALSE(shown("HUD/StartHand")) << "the hint to the controls goes with the first drive";
        EXPECT_TRUE(shown("Controls"));
        qb::VehicleInput::release();
    }
}

// Once the play has ended the tractor stays where its end held it, whatever is pressed.
TEST_F(LevelManagerTest, DrivingInputAfterThePlayEndedLeavesTheTractorHeld) {
    play(10);
    call("lvlStart");
    seconds(1);
    ASSERT_TRUE(held());
    ASSERT_TRUE(timecontrol::instance->claimCompletion());
    qb::VehicleInput::setKeys({.throttle = 1});
    seconds(1);
    EXPECT_TRUE(held());
    qb::VehicleInput::release();
}

TEST_F(LevelManagerTest, LevelsOutsideTheTableSwitchOnNoToolCropOrCamera) {
    for (int levelNumber : {0, -4}) {
        SCOPED_TRACE(levelNumber);
        play(levelNumber);
        EXPECT_TRUE(shown("Tractor"));
        EXPECT_EQ(at("Tractor").position(), kScenePosition);
        for (int slot = 0; slot < 5; ++slot) EXPECT_FALSE(shown("Tractor/Tools/Tool " + std::to_string(slot)));
        EXPECT_EQ(chase().distance, 12);
        EXPECT_FALSE(chase().autoFocus);
    }
    EXPECT_FALSE(logged(qb::LogLevel::Error, "LevelManager"));
}

// Each failure ends creation silently at its step; what came before it stays done.
TEST_F(LevelManagerTest, ABadStoredValueLeavesTheSetUpAsFarAsItGot) {
    struct Row {
        const char* what;
        LevelSceneOptions scene;
        int level;
        int tractor;
        bool levelShown;   // the step before the failing one
    };
    const Row rows[] = {
        {"tractor beyond the list", {}, 8, 3, true},
        {"tractor below the list", {}, 8, -1, true},
        {"level beyond the lists", {}, 61, 0, false},
        {"levels list shorter than the level", {.levels = 3}, 5, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeScene(row.scene);
        play(row.level, row.tractor);
        EXPECT_EQ(level().levelNumber, row.level);
        if (row.levelShown) {
            EXPECT_TRUE(shown("Levels/Level " + std::to_string(row.level)));
        }
        EXPECT_FALSE(level().player.alive());
        EXPECT_EQ(at("Tractor").position(), kScenePosition);
        EXPECT_FALSE(shown("Tractor"));   // the on-foot step never ran
        call("lvlStart");
        at("Tractor").setActive(true);
        seconds(1);
        EXPECT_FALSE(held());             // no hold was scheduled
        EXPECT_FALSE(logged(qb::LogLevel::Error, "LevelManager"));
    }
}

TEST_F(LevelManagerTest, AMissingChaseCameraStopsOnlyTheCameraStep) {
    writeScene({.chaseCamera = false});
    play(2);
    EXPECT_TRUE(shown("Tractor/Tools/Tool 0"));
    EXPECT_FALSE(anyError());
}

} // namespace
