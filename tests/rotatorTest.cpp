// rotator spins its object about its own vertical axis at 20 degrees per second of game time.
#include "support/EngineFixture.h"

#include "game/GameClasses.h"

#include <gtest/gtest.h>

namespace {

// The game's classes are registered before the engine starts, so the scene below can ask for its
// behaviour by class name.
class rotatorTest : public EngineFixture {
protected:
    void SetUp() override {
        registerGameClasses(classes);
        startEngine();
    }
    qb::SceneObject spinner() {
        const qb::Json coin = {{"name", "Coin"}, {"behaviours", qb::Json::array({{{"class", "rotator"}}})}};
        auto roots = loadJson({{"scene", "Spin"}, {"objects", qb::Json::array({coin})}});
        return object(roots.at(0));
    }
};

TEST_F(rotatorTest, TurnsTwentyDegreesASecondAtAnyFrameRate) {
    for (int framesPerSecond : {10, 30, 60, 144}) {
        SCOPED_TRACE(framesPerSecond);
        qb::SceneObject coin = spinner();
        // The frames always add up to one second: at 10 per second, ten steps of 2 degrees make
        // 20.
        frames(framesPerSecond, 1.0 / framesPerSecond);
        const qb::Vec3 euler = coin.eulerAngles();
        EXPECT_NEAR(euler.y, 20.0f, 0.01f);
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
        coin.destroy();
        // A frame of no length lets the destroy take effect before the next rate's coin is loaded.
        frames(1, 0);
    }
}

TEST_F(rotatorTest, StandsStillWhileTimeIsFrozen) {
    qb::SceneObject coin = spinner();
    frames(1);
    // Read after a running frame, so the coin is held to where it had got to.
    const float before = coin.eulerAngles().y;
    engine->setTimeScale(0);
    frames(120);
    EXPECT_FLOAT_EQ(coin.eulerAngles().y, before);
}

} // namespace
