// KillAnimals and StartEnemies on a small gameplay scene: each creature's own schedule (die at
// 1 s, gone at 3 s, counted off at 5 s), the completion on the last one, and the creatures and
// lists that never complete.
#include "support/FieldFixture.h"

#include "platform/Animator.h"

#include <gtest/gtest.h>

namespace {

struct CreatureShape {
    bool box = true;
    bool body = true;
    std::string tag = "Creature";
};

qb::Json creature(std::string name, const CreatureShape& shape = {}) {
    qb::Json components = shape.box ? triggerBox() : qb::Json{{"sphere", {{"trigger", true}}}};
    qb::Json children = qb::Json::array();
    if (shape.body) {
        const qb::Json animator = {{"states", {"Graze", "Die"}}, {"state", "Graze"}};
        children.push_back({{"name", "Body"}, {"components", {{"animator", animator}}}});
    }
    return {{"name", std::move(name)}, {"tag", shape.tag}, {"components", components}, {"children", children}};
}

// A herd of `creatures` sheep whose StartEnemies lists the first `listed` of them.
qb::Json herd(int creatures, int listed) {
    qb::Json enemy = qb::Json::array();
    for (int n = 1; n <= listed; ++n) enemy.push_back("Herd/Sheep " + std::to_string(n));
    qb::Json children = qb::Json::array();
    for (int n = 1; n <= creatures; ++n) children.push_back(creature("Sheep " + std::to_string(n)));
    return {{"name", "Herd"}, {"behaviours", {{{"class", "StartEnemies"}, {"fields", {{"Enemy", enemy}}}}}}, {"children", children}};
}

class KillAnimalsTest : public FieldFixture {
protected:
    bool touch(std::string_view path) { return enter(at("Catcher"), at(path)); }
    qb::SceneObject sheep(int n) const { return at("Herd/Sheep " + std::to_string(n)); }
    // LvlComAnim switches the driving controls off.
    bool completing() const { return !shown("Controls"); }
};

TEST_F(KillAnimalsTest, ThreeCreaturesCompleteFiveSecondsAfterTheThirdIsTouched) {
    writeFieldScene({herd(3, 3)});
    start(14);
    EXPECT_EQ(StartEnemies::EnemyCount, 3);
    EXPECT_EQ(StartEnemies::instance->Enemy.size(), 3);
    touch("Herd/Sheep 1");
    EXPECT_FALSE(sheep(1).get<qb::BoxCollider>().enabled());
    seconds(0.5);
    touch("Herd/Sheep 2");
    seconds(0.4);
    EXPECT_EQ(sheep(1).child(0).get<qb::Animator>().state(), "Graze");
    seconds(0.1);
    touch("Herd/Sheep 3");
    seconds(0.1);
    EXPECT_EQ(sheep(1).child(0).get<qb::Animator>().state(), "Die");
    EXPECT_EQ(sheep(3).child(0).get<qb::Animator>().state(), "Graze");

    seconds(1.8);   // 2.9 s after the first touch
    EXPECT_TRUE(sheep(1).alive());
    seconds(0.2);
    EXPECT_FALSE(sheep(1).alive());
    EXPECT_TRUE(sheep(3).alive());

    seconds(1.95);   // 5.05 s after the first
    EXPECT_EQ(StartEnemies::EnemyCount, 2);
    seconds(0.85);   // 4.9 s after the third
    EXPECT_EQ(StartEnemies::EnemyCount, 1);
    EXPECT_FALSE(completing());
    seconds(0.2);
    EXPECT_EQ(StartEnemies::EnemyCount, 0);
    EXPECT_TRUE(completing());
    EXPECT_FALSE(shown("CompletePanel"));
    seconds(1.1);
    EXPECT_TRUE(shown("CompletePanel"));
    EXPECT_FALSE(anyError());
}

TEST_F(KillAnimalsTest, ACreatureThatStaysOrComesBackIsCountedOnce) {
    writeFieldScene({herd(3, 3)});
    start(14);
    EXPECT_TRUE(touch("Herd/Sheep 1"));
    EXPECT_FALSE(touch("Herd/Sheep 1"));
    EXPECT_FALSE(stay(at("Catcher"), sheep(1)));
    seconds(6);
    EXPECT_EQ(StartEnemies::EnemyCount, 2);
}

// Only reaching exactly 0 completes: extra creatures take the count below it, and a level with
// no listed creatures never completes by hunting.
TEST_F(KillAnimalsTest, TheCountCompletesOnlyWhereItReachesZero) {
    struct Row {
        int creatures;
        int listed;
        int completesAfter;   // touches before the completion, 0 for never
    };
    for (const Row& row : {Row{3, 2, 2}, Row{1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(row.creatures) + " creatures, " + std::to_string(row.listed) + " listed");
        writeFieldScene({herd(row.creatures, row.listed)});
        start(14);
        for (int n = 1; n <= row.creatures; ++n) {
            touch("Herd/Sheep " + std::to_string(n));
            seconds(5.1);
            EXPECT_EQ(StartEnemies::EnemyCount, row.listed - n);
            EXPECT_EQ(completing(), n == row.completesAfter) << "after creature " << n;
            at("Controls").setActive(true);
            seconds(1);
        }
    }
}

TEST_F(KillAnimalsTest, CreaturesThatCannotBeTakenOrCountedStay) {
    struct Row {
        const char* what;
        CreatureShape shape;
        bool taken;        // its box collider goes off
        bool logsError;    // the routine stops with a logged failure
    };
    const Row rows[] = {
        {"without a box collider", {.box = false}, false, false},
        {"with another tag", {.tag = "Sheep"}, false, false},
        {"without child 0", {.body = false}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFieldScene({herd(1, 1), creature("Stray", row.shape)});
        start(14);
        EXPECT_TRUE(touch("Stray"));
        seconds(6);
        EXPECT_TRUE(at("Stray").alive());
        EXPECT_EQ(StartEnemies::EnemyCount, 1);
        if (row.shape.box) {
            EXPECT_EQ(at("Stray").get<qb::BoxCollider>().enabled(), !row.taken);
        }
        EXPECT_EQ(logged(qb::LogLevel::Error, "KillAnimals routine"), row.logsError);
    }
}

TEST_F(KillAnimalsTest, ALevelWithoutAStartEnemiesKeepsTheCountAnEarlierOneLeft) {
    StartEnemies::EnemyCount = 4;
    writeFieldScene();
    start(14);
    EXPECT_EQ(StartEnemies::EnemyCount, 4);
    writeFieldScene({herd(2, 2)});
    start(14);
    EXPECT_EQ(StartEnemies::EnemyCount, 2);
}

} // namespace
