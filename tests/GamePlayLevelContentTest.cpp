// The play content of the real "GamePlay" scene, level by level: every level 1 to 60 holds what
// its kind needs (coins in every one, creatures within the trailer's reach), and every one of
// them is won headless by the contacts a player would make.
#include "support/EngineFixture.h"

#include "game/GameClasses.h"
#include "game/field/AnimalWander.h"
#include "game/field/FamerTrigger.h"
#include "game/field/KillAnimals.h"
#include "game/field/StartEnemies.h"
#include "game/field/ToolsTrigger.h"
#include "game/field/rotator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/menu/GUIManager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Look.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The kind decides both what expectContent demands of a level and which contacts win plays: the
// finish line for Drive, the tool sweeping patches for Crop and Grass, the trailer catching
// creatures for Hunt.
enum class Kind { Drive, Crop, Grass, Hunt };

// Each crop group runs the same way: a drive, then crop and grass field work with each tool,
// the walk to the tractor, the round-up and the haul.
constexpr Kind kByPosition[15] = {Kind::Drive, Kind::Crop, Kind::Grass, Kind::Drive, Kind::Crop,
                                  Kind::Grass, Kind::Drive, Kind::Crop, Kind::Grass, Kind::Drive,
                                  Kind::Crop,  Kind::Grass, Kind::Grass, Kind::Hunt, Kind::Drive};
// Levels count from 1 and the pattern repeats every 15, so level 13 reads index 12 (Grass), level
// 14 index 13 (Hunt) and level 16 wraps to index 0 (Drive). A level below 1 would give a negative
// index.
Kind kindOf(int n) { return kByPosition[(n - 1) % 15]; }
// From 13 on, the walks come 15 levels apart, at the second of two grass levels in a row. Level 1
// stands outside that pattern, and its farmer and meeting point are looked up as scene roots
// instead of inside the level.
bool startsOnFoot(int n) { return n == 1 || n == 13 || n == 28 || n == 43 || n == 58; }

// The children a grass patch's look names at its level (the grass look table).
std::vector<int> grassChildrenNamed(int n) {
    // The numbers returned are child indexes. An empty list means no look is demanded, which also
    // holds for some grass levels, such as 3 and 18.
    switch (n) {
    case 6: return {0};
    case 9: case 12: case 13: case 24: case 27: case 28: case 39: case 42: case 43: case 54: case 57: case 58: return {0, 1};
    case 21: return {1};
    case 36: return {2};
    case 51: return {3};
    default: return {};
    }
}
// With p = (n - 1) % 15, the rule holds for p = 2, 5, 8 and 11, so for levels 3, 6, 9, 12, 18 and
// so on. The p < 12 part keeps out p = 14, the closing drive of each group, which also leaves
// remainder 2.
bool hasFieldAreaRule(int n) { return n >= 1 && n <= 60 && (n - 1) % 15 % 3 == 2 && (n - 1) % 15 < 12; }

class GamePlayLevelContentTest : public EngineFixture {
protected:
    void SetUp() override {
        registerGameClasses(classes);
        startEngine(QB_SOURCE_DATA_DIR);
        GUIManager::totalLevel = 60;
    }
    // The prefs are written before the load is requested, so the scene starts with them in place.
    // Zeroed coins let win compare an absolute total, and LevelPlayed at n - 1 lets it see the
    // level being recorded. A failed ASSERT returns from this helper only, not from the test that
    // called it.
    void open(int n) {
        qb::Prefs::setInt(PrefKeys::levelNumber, n);
        qb::Prefs::setInt(PrefKeys::LevelPlayed, n - 1);
        qb::Prefs::setInt(PrefKeys::coin_collect, 0);
        engine->requestLoad("GamePlay");
        frames(2);
        ASSERT_EQ(engine->currentScene(), "GamePlay");
    }
    // Time is counted in frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a
    // product such as 2.1 * 60 cannot be cut to 125 by floating-point error.
    void seconds(double amount) { frames(static_cast<int>(amount * 60 + 0.5)); }
    LevelManager& setup() const { return LevelManager::instance.get(); }
    GameManager& game() const { return GameManager::instance.get(); }
    qb::SceneObject root(std::string_view name) const { return objectAt(engine->world(), name); }
    // The active state is not filtered here: a caller that wants only live objects has to test
    // activeInHierarchy in its predicate, as visibleWith does.
    std::vector<qb::SceneObject> below(qb::SceneObject from, const std::function<bool(qb::SceneObject)>& wanted) const {
        std::vector<qb::SceneObject> found;
        engine->world().walk(from.id(), [&](qb::ObjectId id) {
            if (wanted(qb::SceneObject(id))) found.push_back(qb::SceneObject(id));
        });
        return found;
    }
    std::vector<qb::SceneObject> tagged(qb::SceneObject from, std::string_view tag) const {
        return below(from, [&](qb::SceneObject o) { return o.compareTag(tag); });
    }
    template <class T>
    std::vector<qb::SceneObject> visibleWith(qb::SceneObject from) const {
        return below(from, [](qb::SceneObject o) { return o.activeInHierarchy() && o.has<T>(); });
    }
    // True when the object or any descendant has a look with at least one shape. Active state is
    // ignored, so a child that is still hidden passes as long as it has something to show.
    bool looks(qb::SceneObject object) const {
        if (auto* look = object.tryGet<qb::Look>(); look && !look->shapes.empty()) return true;
        for (int k = 0; k < object.childCount(); ++k) {
            if (looks(object.child(k))) return true;
        }
        return false;
    }
    // A missing or disabled collider counts as no trigger, just like a solid one.
    static bool trigger(qb::SceneObject object) {
        auto* collider = object.tryGet<qb::Collider>();
        return collider && collider->enabled() && collider->isTrigger;
    }
    void press(qb::SceneObject button) {
        ASSERT_TRUE(engine->ui().clickable(button.id())) << button.name();
        engine->press(button.id());
    }
    bool touch(qb::TriggerKind kind, qb::SceneObject a, qb::SceneObject b) { return engine->deliverTrigger(kind, a.id(), b.id()); }

    // The farmer reaches the meeting point and the level goes on with the tractor.
    void handOver(int n) {
        // Level 1 uses the farmer and meeting point at the scene root, while the other walking
        // levels carry their own below the level object.
        auto points = visibleWith<FamerTrigger>(n == 1 ? root("FarmerHandOver") : setup().levels[n - 1]);
        auto farmers = below(n == 1 ? root("Farmer") : setup().levels[n - 1],
                             [](qb::SceneObject o) { return o.activeInHierarchy() && o.compareTag("Farmer"); });
        ASSERT_EQ(points.size(), 1u);
        ASSERT_EQ(farmers.size(), 1u);
        ASSERT_TRUE(farmers[0].has<qb::Vehicle>());
        ASSERT_TRUE(touch(qb::TriggerKind::Enter, points[0], farmers[0]));
        // The tractor is checked only after 126 frames, when the hand-over has had time to bring
        // it out at the level's start position.
        seconds(2.1);
        ASSERT_TRUE(setup().Tractor.activeSelf());
        EXPECT_EQ(setup().Tractor.position(), setup().startPos[n - 1].position());
        // Every walk ends at the hint that brings out the driving controls.
        ASSERT_TRUE(game().StartHand.activeInHierarchy());
        // win asserts that the driving controls are out as soon as this returns, so the hint has
        // to be pressed here.
        press(game().StartHand);
    }
    // A creature starts, and wanders, far enough inside its pen's fences for the trailer behind
    // a tractor driven along them to reach it.
    void expectWithinReach(qb::SceneObject creature) const {
        constexpr float kReach = 3;
        ASSERT_TRUE(creature.has<AnimalWander>()) << creature.name();
        const AnimalWander& wander = creature.get<AnimalWander>();
        EXPECT_EQ(wander.chaser, setup().Tractor);
        // The extremes start inverted so that the first fence replaces them. If no fence is found
        // they stay as they are and every comparison below fails, so a pen without fences cannot
        // pass unnoticed.
        float west = 1e9f, east = -1e9f, north = -1e9f;
        for (qb::SceneObject fence : below(creature.parent(), [](qb::SceneObject o) { return o.has<qb::BoxCollider>() && !trigger(o); })) {
            // For a fence grouped one step below the creature's parent, adding the group's offset
            // gives a position in the creature's own local space. Rotation and scale are not taken
            // into account.
            const qb::Vec3 at = fence.localPosition() + fence.parent().localPosition();
            west = std::min(west, at.x);
            east = std::max(east, at.x);
            north = std::max(north, at.z);
        }
        const qb::Vec3 start = creature.localPosition();
        // The two pen corners bound the whole wander area, so checking them covers every point
        // between. With fences at x = -20 and 20, each x must lie within -17 to 17. Only the west,
        // east and north sides are limited.
        for (qb::Vec3 corner : {wander.penMin, wander.penMax, start}) {
            EXPECT_GE(corner.x, west + kReach) << creature.name();
            EXPECT_LE(corner.x, east - kReach) << creature.name();
            EXPECT_LE(corner.z, north - kReach) << creature.name();
        }
        EXPECT_TRUE(start.x >= wander.penMin.x && start.x <= wander.penMax.x && start.z >= wander.penMin.z && start.z <= wander.penMax.z)
            << creature.name() << " starts outside its pen";
    }
    void expectContent(int n);
    void win(int n);
};

// What a level holds, by its kind: patches with the children its look names, the field area,
// coins, horses and a finish, creatures that match the list, the farmer and the meeting point.
void GamePlayLevelContentTest::expectContent(int n) {
    const qb::SceneObject level = setup().levels[n - 1];
    const Kind kind = kindOf(n);
    // The look and field-area rules name grass levels only.
    if (!grassChildrenNamed(n).empty() || hasFieldAreaRule(n)) {
        // This holds one way only: a grass level may appear in just one of the two rules, as level
        // 3 has a field area but no named look, and level 13 the reverse.
        EXPECT_EQ(kind, Kind::Grass);
    }

    const auto crops = tagged(level, "Wheat");
    const auto grass = tagged(level, "Grass");
    // Comparing two booleans checks both directions: a crop level needs at least 201 patches, and
    // any other level must have fewer.
    EXPECT_EQ(crops.size() >= 201, kind == Kind::Crop) << crops.size();
    EXPECT_EQ(grass.size() >= 200, kind == Kind::Grass) << grass.size();
    // The thresholds alone would let a few stray patches of the other sort through, so one of the
    // two lists must be empty.
    EXPECT_TRUE(crops.empty() || grass.empty());
    const bool field = kind == Kind::Crop || kind == Kind::Grass;
    EXPECT_EQ(tagged(level, "Feild").size(), field ? 1u : 0u);
    for (qb::SceneObject patch : crops) {
        // Children 0 and 1 are read next, so a patch with fewer has to stop the check here. An
        // untouched patch shows child 0 and hides child 1.
        ASSERT_GE(patch.childCount(), 2);
        EXPECT_TRUE(patch.child(0).activeSelf() && !patch.child(1).activeSelf());
    }
    for (qb::SceneObject patch : grass) {
        for (int k : grassChildrenNamed(n)) {
            ASSERT_GT(patch.childCount(), k);
            EXPECT_TRUE(looks(patch.child(k)));
        }
    }

    // Every kind of level has coins to find.
    const auto coins = tagged(level, "Coin");
    EXPECT_EQ(tagged(level, "Finish").size(), kind == Kind::Drive ? 1u : 0u);
    EXPECT_FALSE(coins.empty());
    EXPECT_EQ(!tagged(level, "Horse").empty(), kind == Kind::Drive);
    for (qb::SceneObject coin : coins) {
        EXPECT_TRUE(coin.has<qb::AudioSource>());
        EXPECT_TRUE(coin.has<rotator>());
    }
    for (qb::SceneObject horse : tagged(level, "Horse")) EXPECT_TRUE(horse.has<qb::AudioSource>());

    const auto creatures = tagged(level, "Creature");
    EXPECT_EQ(!creatures.empty(), kind == Kind::Hunt);
    const auto hunts = below(level, [](qb::SceneObject o) { return o.has<StartEnemies>(); });
    EXPECT_EQ(hunts.size(), kind == Kind::Hunt ? 1u : 0u);
    if (!hunts.empty()) {
        const auto& enemy = hunts[0].get<StartEnemies>().Enemy.items();
        // Equal sizes, together with each distinct creature being found in the list, mean that the
        // list holds exactly these creatures, with no duplicates or extras.
        EXPECT_EQ(enemy.size(), creatures.size());
        for (qb::SceneObject creature : creatures) {
            EXPECT_NE(std::find(enemy.begin(), enemy.end(), creature), enemy.end()) << creature.name();
            EXPECT_TRUE(creature.get<qb::BoxCollider>().enabled());
            const auto& states = creature.child(0).get<qb::Animator>().states;
            EXPECT_NE(std::find(states.begin(), states.end(), "Die"), states.end());
            expectWithinReach(creature);
        }
        EXPECT_TRUE(setup().Tools[4].has<KillAnimals>());
    }

    // Level 1 also starts on foot, but its farmer is not part of the level object, so none may be
    // found here.
    EXPECT_EQ(!tagged(level, "Farmer").empty(), startsOnFoot(n) && n != 1);
    // The crops, and every trigger volume, solid thing and creature of the level can be seen.
    for (int crop = 0; crop < 4; ++crop) EXPECT_TRUE(looks(level.child(crop))) << "crop " << crop;
    for (qb::SceneObject object : below(level, [](qb::SceneObject o) { return o.has<qb::Collider>(); })) {
        EXPECT_TRUE(looks(object)) << object.name();
    }
    if (field && (n - 1) % 15 < 12) {
        // Each tool serves three consecutive positions: levels 1 to 3 give slot 0, and level 8
        // gives 7 / 3 = 2. Position 12 would give slot 4, the creature catcher, which is why the
        // condition stops below 12.
        const int slot = (n - 1) % 15 / 3;
        EXPECT_TRUE(setup().Tools[slot].has<ToolsTrigger>());
        EXPECT_TRUE(trigger(setup().Tools[slot]));
        EXPECT_TRUE(setup().Tools[slot].child(0).has<qb::ParticleSystem>());
    }
}

// The level played from its start button to the complete panel by the contacts a player's
// tractor, tool or farmer would make.
void GamePlayLevelContentTest::win(int n) {
    const qb::SceneObject level = setup().levels[n - 1];
    qb::SceneObject tractor = setup().Tractor;
    press(root("InstructionPanel").find(n == 1 ? "Card/Walk" : "Card/Start"));
    if (startsOnFoot(n)) handOver(n);
    ASSERT_TRUE(setup().Controls.activeSelf());

    int credits = 0;
    // Each contact that returns true adds one credit, worth 100 coins in the final check.
    for (qb::SceneObject coin : tagged(level, "Coin")) credits += touch(qb::TriggerKind::Enter, tractor, coin);
    switch (kindOf(n)) {
    case Kind::Drive: {
        for (qb::SceneObject horse : tagged(level, "Horse")) {
            touch(qb::TriggerKind::Enter, tractor, horse);
            // The scene is loaded afresh for each level, so exactly one sound is expected from
            // each horse.
            EXPECT_EQ(horse.get<qb::AudioSource>().played(), std::vector<std::string>{"horse"});
        }
        ASSERT_TRUE(touch(qb::TriggerKind::Enter, tractor, tagged(level, "Finish").at(0)));
        seconds(5.2);
        press(root("PreCompletePanel").find("Card/Continue"));
        break;
    }
    case Kind::Crop:
    case Kind::Grass: {
        // Only the active tool counts, and there must be exactly one, since volumes[0] makes all
        // the contacts below.
        const auto volumes = below(tractor, [](qb::SceneObject o) { return o.activeInHierarchy() && o.has<ToolsTrigger>(); });
        ASSERT_EQ(volumes.size(), 1u);
        ASSERT_TRUE(trigger(volumes[0]));
        // The results of these stay contacts are not checked. That the field was completed shows
        // later, when Continue can be pressed and the extra credit is in the total.
        touch(qb::TriggerKind::Stay, volumes[0], tagged(level, "Feild").at(0));
        for (qb::SceneObject patch : tagged(level, kindOf(n) == Kind::Crop ? "Wheat" : "Grass")) {
            touch(qb::TriggerKind::Stay, volumes[0], patch);
        }
        // Completing a field pays one credit on top of the coins: with five coins collected, the
        // total must be 600.
        credits += 1;
        seconds(5.2);
        press(root("PreCompletePanel").find("Card/Continue"));
        break;
    }
    case Kind::Hunt: {
        const auto catchers = below(tractor, [](qb::SceneObject o) { return o.activeInHierarchy() && o.has<KillAnimals>(); });
        ASSERT_EQ(catchers.size(), 1u);
        for (qb::SceneObject creature : tagged(level, "Creature")) ASSERT_TRUE(touch(qb::TriggerKind::Enter, catchers[0], creature));
        // A round-up has no Continue step: the complete menu must be up by itself after this wait.
        seconds(6.2);
        break;
    }
    }
    EXPECT_TRUE(game().levelCompleteMenu.activeSelf());
    // Level 60 leaves the value at the 59 that open stored, while every earlier level raises it
    // from n - 1 to n.
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::LevelPlayed), n < 60 ? n : 59);
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::coin_collect), 100 * credits);
}

// All levels run on one engine, in order, with the scene loaded again for each. The content is
// checked before win, because playing the level changes what it holds.
TEST_F(GamePlayLevelContentTest, EveryLevelHoldsWhatItsKindNeedsAndIsWonByThePlayersContacts) {
    for (int n = 1; n <= 60; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        open(n);
        expectContent(n);
        win(n);
    }
    // The log is read once after the last level, so an error logged during any of them fails the
    // test, but without naming the level.
    for (const auto& line : engine->log().lines()) EXPECT_NE(line.level, qb::LogLevel::Error) << line.text;
}

} // namespace
