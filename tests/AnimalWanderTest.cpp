// AnimalWander: a penned animal ambles inside its pen, trots away from the chaser, keeps to the
// pen when cornered, and stands still when caught or while time is frozen.
#include "support/EngineFixture.h"

#include "game/GameClasses.h"
#include "game/field/AnimalWander.h"

#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A pen 20 m square around the origin of a parent that stands away from the world's origin, a
// sheep in it, and the chaser outside.
class AnimalWanderTest : public EngineFixture {
protected:
    void SetUp() override {
        registerGameClasses(classes);
        startEngine();
        const qb::Json sheep = {
            {"name", "Sheep"}, {"position", {2, 0, 3}},
            {"components", {{"box", {{"size", {1, 1, 1}}, {"trigger", true}}}}},
            {"behaviours", qb::Json::array({{{"class", "AnimalWander"},
                                             {"fields", {{"chaser", "Chaser"}, {"penMin", {-10, 0, -10}}, {"penMax", {10, 0, 10}}}}}})}};
        const qb::Json pen = {{"name", "Pen"}, {"position", {100, 0, 50}}, {"children", qb::Json::array({sheep})}};
        const qb::Json chaser = {{"name", "Chaser"}, {"position", {0, 0, 0}}};
        auto roots = loadJson({{"scene", "Pen"}, {"objects", qb::Json::array({pen, chaser})}});
        pen_ = object(roots.at(0));
        sheep_ = pen_.child(0);
        chaser_ = object(roots.at(1));
    }
    qb::Vec3 at() const { return sheep_.localPosition(); }
    void seconds(double amount) { frames(static_cast<int>(amount * 60 + 0.5)); }
    static float flat(qb::Vec3 a, qb::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    bool insidePen() const { return std::fabs(at().x) <= 10 && std::fabs(at().z) <= 10; }

    qb::SceneObject pen_, sheep_, chaser_;
};

TEST_F(AnimalWanderTest, AmblesAboutThePenAtAWalkAndNeverLeavesIt) {
    qb::Vec3 last = at();
    float walked = 0;
    for (int second = 0; second < 120; ++second) {
        seconds(1);
        const float step = flat(at(), last);
        EXPECT_LE(step, 0.8f + 1e-3f) << "second " << second;
        EXPECT_TRUE(insidePen()) << at().x << "," << at().z;
        walked += step;
        last = at();
    }
    EXPECT_GT(walked, 20) << "it moves about, pausing between spots";
}

TEST_F(AnimalWanderTest, TrotsStraightAwayFromTheChaserAndFacesWhereItGoes) {
    seconds(0.5);
    const qb::Vec3 before = at();
    chaser_.setPosition({100 + before.x - 3, 0, 50 + before.z});   // 3 m to its west
    seconds(1);
    EXPECT_NEAR(at().x - before.x, 2.2f, 0.05f);
    EXPECT_NEAR(at().z, before.z, 1e-3f);
    EXPECT_NEAR(std::remainder(sheep_.localEulerAngles().y, 360.0f), 90, 0.5f);
}

TEST_F(AnimalWanderTest, ACorneredAnimalSlidesAlongThePenAndStaysInIt) {
    sheep_.setLocalPosition({8, 0, 0});
    chaser_.setPosition({100 + 6, 0, 50 - 1});   // south-west of it: it runs east-north-east
    seconds(1.5);
    EXPECT_FLOAT_EQ(at().x, 10);
    EXPECT_GT(at().z, 1.5f) << "along the east side";
    EXPECT_TRUE(insidePen());
}

TEST_F(AnimalWanderTest, StandsStillWhenCaughtWhileFrozenOrWithTheChaserAway) {
    chaser_.setPosition({100 + 1, 0, 50 + 3});
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"time frozen", [&] { engine->setTimeScale(0); }},
        {"caught", [&] { engine->setTimeScale(1); sheep_.get<qb::BoxCollider>().setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const qb::Vec3 before = at();
        seconds(2);
        EXPECT_EQ(at(), before);
    }
    // A chaser gone from the scene is no threat: it goes back to its ambling.
    sheep_.get<qb::BoxCollider>().setEnabled(true);
    chaser_.setActive(false);
    const qb::Vec3 before = at();
    seconds(0.5);
    EXPECT_LE(flat(at(), before), 0.8f * 0.5f + 1e-3f);
}

TEST_F(AnimalWanderTest, APenWrittenBackToFrontIsTheSameArea) {
    sheep_.get<AnimalWander>().penMin = {10, 0, 10};
    sheep_.get<AnimalWander>().penMax = {-10, 0, -10};
    chaser_.setPosition({100 - 20, 0, 50});
    seconds(30);
    EXPECT_TRUE(insidePen());
    EXPECT_FALSE(logged(qb::LogLevel::Error, ""));
}

} // namespace
