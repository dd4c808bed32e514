// The real "GamePlay" scene of data/: every level's set-up against the level table and the
// allowance table, the start button each level offers, the looks, and bad stored values.
#include "support/EngineFixture.h"

#include "game/GameClasses.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"
#include "game/shell/PrefKeys.h"

#include "platform/Animator.h"
#include "platform/Look.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Text.h"
#include "platform/Vehicle.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Expected chase camera after set-up. Unchanged is distance 12 with autoFocus off, Distance20
// changes the distance alone, and AutoFocus keeps 12 and turns the focus on.
enum Camera { Unchanged, Distance20, AutoFocus };
// Lies outside the slots 0 to 4 and the crops 0 to 3, so a comparison such as slot == row.tool is
// false throughout the loop and the test then expects all of them off.
constexpr int kNone = -1;

// One level's expected set-up. For example {15, false, 4, true, AutoFocus, 0} expects the tractor
// shown, tool slot 4 with its child 0 on, the focusing camera at distance 12, and crop child 0.
struct LevelRow {
    // One-based and within 1 to 60, because the test reads levels[level - 1] and startPos[level -
    // 1].
    int level;
    // When true, both the Tractor object and the chosen model under it must be off. This holds for
    // levels 1, 13, 28, 43 and 58.
    bool onFoot;
    int tool;          // the slot switched on, or kNone
    bool toolChild0;   // slot 4's child 0 as well
    Camera camera;
    int crop;          // the crop child of the level object, or kNone
};

// The level table, row by row.
const LevelRow kLevelTable[] = {
    {1, true, kNone, false, Unchanged, kNone},  {2, false, 0, false, Distance20, kNone},
    {3, false, 0, false, Distance20, kNone},    {4, false, kNone, false, Unchanged, kNone},
    {5, false, 1, false, Distance20, kNone},    {6, false, 1, false, Distance20, kNone},
    {7, false, kNone, false, Unchanged, kNone}, {8, false, 2, false, Distance20, 0},
    {9, false, 2, false, Distance20, 0},        {10, false, kNone, false, Unchanged, kNone},
    {11, false, 3, false, Distance20, 0},       {12, false, 3, false, Distance20, 0},
    {13, true, 4, false, Unchanged, 0},         {14, false, 4, false, AutoFocus, 0},
    {15, false, 4, true, AutoFocus, 0},         {16, false, kNone, false, Unchanged, kNone},
    {17, false, 0, false, Distance20, kNone},   {18, false, 0, false, Distance20, kNone},
    {19, false, kNone, false, Unchanged, kNone}, {20, false, 1, false, Distance20, kNone},
    {21, false, 1, false, Distance20, kNone},   {22, false, kNone, false, Unchanged, kNone},
    {23, false, 2, false, Distance20, 1},       {24, false, 2, false, Distance20, 1},
    {25, false, kNone, false, Unchanged, kNone}, {26, false, 3, false, Distance20, 1},
    {27, false, 3, false, Distance20, 1},       {28, true, kNone, false, Unchanged, 1},
    {29, false, 4, false, AutoFocus, 1},        {30, false, 4, true, AutoFocus, 1},
    {31, false, kNone, false, Unchanged, kNone}, {32, false, 0, false, Distance20, kNone},
    {33, false, 0, false, Distance20, kNone},   {34, false, kNone, false, Unchanged, kNone},
    {35, false, 1, false, Distance20, kNone},   {36, false, 1, false, Distance20, 2},
    {37, false, kNone, false, Unchanged, kNone}, {38, false, 2, false, Distance20, 2},
    {39, false, 2, false, Distance20, 2},       {40, false, kNone, false, Unchanged, kNone},
    {41, false, 3, false, Distance20, kNone},   {42, false, 3, false, Distance20, kNone},
    {43, true, 4, false, Unchanged, 2},         {44, false, 4, false, AutoFocus, kNone},
    {45, false, 4, true, AutoFocus, kNone},     {46, false, kNone, false, Unchanged, kNone},
    {47, false, 0, false, Distance20, kNone},   {48, false, 0, false, Distance20, kNone},
    {49, false, kNone, false, Unchanged, kNone}, {50, false, 1, false, Distance20, kNone},
    {51, false, 1, false, Distance20, kNone},   {52, false, kNone, false, Unchanged, kNone},
    {53, false, 2, false, Distance20, 3},       {54, false, 2, false, Distance20, 3},
    {55, false, kNone, false, Unchanged, kNone}, {56, false, 3, false, Distance20, 3},
    {57, false, 3, false, Distance20, 3},       {58, true, kNone, false, Unchanged, 3},
    {59, false, 4, false, AutoFocus, 3},        {60, false, 4, true, AutoFocus, 3},
};

// The time allowance table.
float allowance(int level) {
    // Written apart from the game's own values, so a change to a level's time has to be made here
    // as well.
    switch (level) {
    case 1: return 100;
    case 2: return 200;
    case 3: return 250;
    case 4: case 5: return 350;
    case 6: case 7: return 400;
    case 13: return 150;
    // Covers 8 to 12 and 14 to 60, and also a number past the table: level 61 is expected to get
    // 500 too.
    default: return 500;
    }
}

class GamePlaySceneTest : public EngineFixture {
protected:
    // The game's classes are registered before the engine starts on the real data directory, so
    // they are known by the time a scene is loaded.
    void SetUp() override {
        registerGameClasses(classes);
        startEngine(QB_SOURCE_DATA_DIR);
    }
    // Loads the scene for a level and runs its first frame with the clock already stopped, so
    // the countdown still holds the whole allowance.
    void open(int levelNumber, int tractor) {
        // Both values are stored before the load because the scene's set-up reads them. The level
        // counts from 1, while the tractor is a zero-based index into the players list.
        qb::Prefs::setInt(PrefKeys::levelNumber, levelNumber);
        qb::Prefs::setInt(PrefKeys::CurrentPlayer, tractor);
        // This only asks for the load; the frame after it carries the load out, which the scene
        // name check then confirms.
        engine->requestLoad("GamePlay");
        frames(1);
        // A failed ASSERT returns from this helper but not from the test that called it, so the
        // test's later lines still run.
        ASSERT_EQ(engine->currentScene(), "GamePlay");
        engine->setTimeScale(0);
        frames(1);
    }
    // Looked up on each call because open loads the scene again. Take the reference after open, as
    // the tests here do, and do not keep it across another open.
    LevelManager& setup() const { return LevelManager::instance.get(); }
    GameManager& game() const { return GameManager::instance.get(); }
    qb::SceneObject root(std::string_view name) const { return objectAt(engine->world(), name); }
    bool clickable(qb::SceneObject button) const { return engine->ui().clickable(button.id()); }
};

TEST_F(GamePlaySceneTest, EveryLevelIsSetUpAsTheLevelTableAndTheAllowanceTableSay) {
    for (const LevelRow& row : kLevelTable) {
        const int n = row.level;
        // Cycles through the five tractors, so level 5 uses index 0 and level 12 uses index 2.
        // Over 60 levels each tractor is tried 12 times.
        const int tractor = n % 5;
        SCOPED_TRACE("level " + std::to_string(n));
        open(n, tractor);
        LevelManager& lm = setup();

        EXPECT_EQ(lm.player, lm.players[tractor]);
        EXPECT_EQ(lm.Tractor.activeSelf(), !row.onFoot);
        EXPECT_EQ(lm.player.activeSelf(), !row.onFoot);
        for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(lm.Tools[slot].activeSelf(), slot == row.tool) << "slot " << slot;
        EXPECT_EQ(lm.Tools[4].child(0).activeSelf(), row.toolChild0);
        const auto& chase = game().MainCamera.get<qb::ChaseCamera>();
        EXPECT_EQ(chase.distance, row.camera == Distance20 ? 20 : 12);
        EXPECT_EQ(chase.autoFocus, row.camera == AutoFocus);
        // The list is zero-based, so level 5 is levels[4]. Exactly one level object may be on,
        // except at level 1, where even its own stays off until the walk hands over to the
        // tractor.
        for (int other = 1; other <= 60; ++other) {
            EXPECT_EQ(lm.levels[other - 1].activeSelf(), other == n && n > 1) << "level object " << other;
        }
        for (int crop = 0; crop < 4; ++crop) {
            EXPECT_EQ(lm.levels[n - 1].child(crop).activeSelf(), crop == row.crop) << "crop " << crop;
        }
        // Level 1 is left out because its tractor is not moved to a start point. The other levels
        // on foot are still checked, although their tractor is switched off.
        if (n > 1) {
            const qb::Vec3 start = lm.startPos[n - 1].position();
            EXPECT_EQ(lm.Tractor.position(), start);
        }
        // An exact comparison works here because open stopped the clock before the countdown could
        // take anything off.
        EXPECT_EQ(timecontrol::instance->timeofEach, allowance(n));
        // Indexed by the level number itself, unlike levels and startPos, because entry 0 holds
        // the text for no level.
        EXPECT_EQ(game().ObjectiveText->text, game().objectives[n]);
        // The instruction panel offers the start that belongs to the level.
        EXPECT_TRUE(game().InstructionPanel.activeSelf());
        // The choice follows the level number and not onFoot: level 13 begins on foot and still
        // offers Start, and Walk belongs to level 1 alone.
        EXPECT_EQ(clickable(root("InstructionPanel").find("Card/Start")), n != 1);
        EXPECT_EQ(clickable(root("InstructionPanel").find("Card/Walk")), n == 1);
    }
    EXPECT_FALSE(engine->log().contains(qb::LogLevel::Error, ""));
}

TEST_F(GamePlaySceneTest, LevelOneHidesTheScenerySetsTheFarmerOutAndPopsTheGasButton) {
    open(1, 3);
    LevelManager& lm = setup();
    EXPECT_TRUE(lm.farmerControlPlayer.activeSelf());
    EXPECT_TRUE(lm.farmerControlPlayer.compareTag("Farmer"));
    for (int i = 0; i < lm.FarmerControlPlayers.size(); ++i) EXPECT_EQ(lm.FarmerControlPlayers[i].activeSelf(), i == 3);
    // Guards the loop below, which would pass without checking anything if the list were empty.
    EXPECT_FALSE(lm.Assets.empty());
    for (qb::SceneObject asset : lm.Assets) EXPECT_FALSE(asset.activeSelf()) << asset.name();
    EXPECT_EQ(lm.GasBtn.get<qb::LegacyAnimation>().lastClip(), "GasPopup");
    EXPECT_TRUE(game().isFarmerControl);
}

// Level 1 goes on with the tractor once its content appears: the hint shows then, and it is the
// button that brings up the driving controls.
TEST_F(GamePlaySceneTest, LevelOnesHandOverBringsTheHintThatShowsTheDrivingControls) {
    open(1, 0);
    engine->press(root("InstructionPanel").find("Card/Walk").id());
    qb::SceneObject hint = game().StartHand;
    EXPECT_FALSE(hint.activeSelf());
    // Switches the level object on by hand in place of playing the walk. That activation is what
    // brings up the hint, which was still hidden after Walk was pressed.
    setup().levels[0].setActive(true);
    // Asserted, not just expected, because the press that follows means nothing if the hint cannot
    // be clicked.
    ASSERT_TRUE(clickable(hint));
    engine->press(hint.id());
    EXPECT_TRUE(setup().Controls.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(GamePlaySceneTest, ObjectivesHoldADistinctTextForEveryLevelAndForNone) {
    open(2, 0);
    const auto& objectives = game().objectives;
    // 60 levels plus entry 0, so the valid indexes are 0 to 60.
    ASSERT_EQ(objectives.size(), 61);
    // A set drops repeats, so two levels sharing a text would leave 60 or fewer entries and fail
    // the size check.
    std::set<std::string> distinct(objectives.begin(), objectives.end());
    EXPECT_EQ(distinct.size(), 61u);
    for (const auto& text : objectives) EXPECT_GT(text.size(), 20u) << text;
}

TEST_F(GamePlaySceneTest, EverythingSolidOrDrivableCarriesALookAndTheMachinesLookApart) {
    open(2, 0);
    // Held in a std::function captured by reference because the lambda calls itself. An object
    // passes if it, or any descendant, has a Look with at least one shape, so a bare collider
    // above a visible child is accepted.
    std::function<bool(qb::SceneObject)> looks = [&](qb::SceneObject object) {
        if (auto* look = object.tryGet<qb::Look>(); look && !look->shapes.empty()) return true;
        for (int i = 0; i < object.childCount(); ++i) {
            if (looks(object.child(i))) return true;
        }
        return false;
    };
    for (qb::ObjectId rootId : engine->world().roots()) {
        engine->world().walk(rootId, [&](qb::ObjectId id) {
            qb::SceneObject object(id);
            if (object.has<qb::Collider>() || object.has<qb::RigidBody>() || object.has<qb::Vehicle>()) {
                EXPECT_TRUE(looks(object)) << object.name();
            }
        });
    }
    LevelManager& lm = setup();
    // Uses get, so whatever is passed in must carry a Look on the object itself; one on a child is
    // not searched for here.
    auto modelOf = [](qb::SceneObject object) { return object.get<qb::Look>().model; };
    std::set<std::string> tractors, parked, tools;
    for (qb::SceneObject tractor : lm.players) tractors.insert(modelOf(tractor));
    for (qb::SceneObject tractor : lm.FarmerControlPlayers) parked.insert(modelOf(tractor));
    for (qb::SceneObject tool : lm.Tools) tools.insert(modelOf(tool));
    EXPECT_EQ(tractors, (std::set<std::string>{"tractor_1", "tractor_2", "tractor_3", "tractor_4", "tractor_5"}));
    // Compares the models as sets, so the parked list must offer the same five machines, but their
    // order is not checked.
    EXPECT_EQ(parked, tractors);
    EXPECT_EQ(tools.size(), 5u);
    EXPECT_FALSE(lm.Tools[4].child(0).get<qb::Look>().shapes.empty());
    // Each garage step up is a bigger machine.
    for (int i = 1; i < lm.players.size(); ++i) {
        // Strictly more shapes than the tractor before it, so the order of the players list
        // matters and two equal neighbours would fail.
        EXPECT_GT(lm.players[i].get<qb::Look>().shapes.size(), lm.players[i - 1].get<qb::Look>().shapes.size()) << i;
    }
}

TEST_F(GamePlaySceneTest, ATractorOrLevelBeyondTheListsLeavesTheSceneAsFarAsItGot) {
    // Index 7 is past the five tractors. The level object is switched on before the tractor is
    // looked up, so levels[4] is active while player stays unset.
    open(5, 7);
    LevelManager& lm = setup();
    EXPECT_TRUE(lm.levels[4].activeSelf());
    EXPECT_FALSE(lm.player.alive());
    EXPECT_TRUE(lm.Tools[1].activeSelf());   // the first frame still runs
    EXPECT_TRUE(game().InstructionPanel.activeSelf());

    // 61 is past the level lists, so creation stops earlier, though the number is already stored.
    // The objectives have indexes 0 to 60, so GameManager fails on 61 as well and the instruction
    // panel is not shown.
    open(61, 0);
    EXPECT_EQ(engine->currentScene(), "GamePlay");
    EXPECT_EQ(setup().levelNumber, 61);
    EXPECT_FALSE(setup().player.alive());
    EXPECT_EQ(timecontrol::instance->timeofEach, 500);
    EXPECT_FALSE(game().InstructionPanel.activeSelf());
    EXPECT_TRUE(logged(qb::LogLevel::Error, "GameManager: index 61 is beyond a list of 61"));
    // Keeps the half-built scene running for another 60 frames, to show that the failures do not
    // bring the engine down later.
    frames(60);
}

} // namespace
