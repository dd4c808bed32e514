// Particle systems drawn as bursts of cubes: one per play, for the system's duration.
#include "support/EngineFixture.h"

#include "frontend/ParticleBursts.h"

#include "platform/SceneObject.h"
#include "platform/ParticleSystem.h"

#include <limits>

using qb::Json;

namespace {

// Puts one magenta particle system at (2, 1, 3) into a running engine, plays it and counts the
// boxes that ParticleBursts draws. Time is a number handed in by each test, so a burst's age is
// the gap between the update that picked up the play and the draw. The tests share only the
// fixture's object id and burst state.
class ParticleBurstsScene : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        engine->playback().setListening(true);
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Confetti", "position": [2, 1, 3], "components": {"particles": {"color": "#ff00ff", "duration": 1.5}}}]})"));
        confetti = roots[0];
    }
    qb::ParticleSystem& particles() { return qb::SceneObject(confetti).get<qb::ParticleSystem>(); }
    // The update comes first, so a play still waiting starts its burst at this very time and is
    // drawn in the same call. The frame is new on each call, so earlier cubes are not counted
    // again.
    std::size_t cubesAt(double now) {
        bursts.update(engine->world(), engine->playback(), now);
        qb::SceneFrame frame;
        bursts.draw(engine->world(), now, frame);
        return frame.shapes[static_cast<std::size_t>(qb::Shape::Kind::Box)].size();
    }
    qb::ObjectId confetti;
    qb::ParticleBursts bursts;
};

TEST_F(ParticleBurstsScene, EachPlayThrowsOneBurstThatLastsTheSystemsDuration) {
    EXPECT_EQ(cubesAt(0), 0u) << "nothing played yet";
    particles().play();
    EXPECT_EQ(cubesAt(10), static_cast<std::size_t>(qb::ParticleBursts::kCubesPerBurst));
    EXPECT_EQ(cubesAt(11.4), static_cast<std::size_t>(qb::ParticleBursts::kCubesPerBurst)) << "still flying";
    // The burst started at 10, so at 11.5 its age equals its duration exactly: the end is
    // exclusive.
    EXPECT_EQ(cubesAt(11.5), 0u) << "over after 1.5 s";
    EXPECT_EQ(bursts.live(), 0u);
    particles().play();
    particles().play();
    EXPECT_EQ(cubesAt(20), static_cast<std::size_t>(qb::ParticleBursts::kCubesPerBurst)) << "two plays in a frame: one burst";
}

TEST_F(ParticleBurstsScene, CubesRiseFromTheObjectInItsColour) {
    particles().play();
    bursts.update(engine->world(), engine->playback(), 0);
    qb::SceneFrame frame;
    // No update runs between 0 and 0.2, so the draw alone has to move the cubes by their age.
    bursts.draw(engine->world(), 0.2, frame);
    for (const auto& cube : frame.shapes[static_cast<std::size_t>(qb::Shape::Kind::Box)]) {
        qb::Vec3 at = cube.model.transformPoint({});
        EXPECT_GT(at.y, 1) << "thrown upwards";
        EXPECT_LT((at - qb::Vec3{2, 1, 3}).length(), 3);
        EXPECT_EQ(cube.color, (qb::Color{1, 0, 1, 1}));
    }
}

TEST_F(ParticleBurstsScene, HiddenOrDestroyedSourcesShowNothingAndBadDurationsNoBurst) {
    particles().play();
    bursts.update(engine->world(), engine->playback(), 0);
    qb::SceneObject(confetti).setActive(false);
    EXPECT_EQ(cubesAt(0.1), 0u);
    qb::SceneObject(confetti).setActive(true);
    // The burst from time 0 was hidden, not dropped, so it shows again at an age of 0.2.
    EXPECT_GT(cubesAt(0.2), 0u);

    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        particles().duration = duration;
        particles().play();
        // At 5 the first burst is long over, so the count is for the bad duration alone.
        bursts.update(engine->world(), engine->playback(), 5);
        EXPECT_EQ(bursts.live(), 0u) << duration;
    }
    particles().duration = 1;
    particles().play();
    bursts.update(engine->world(), engine->playback(), 6);
    qb::SceneObject(confetti).destroy();
    frames(1);
    // Only 0.1 s of a 1 s burst has passed, so age cannot explain the empty picture.
    EXPECT_EQ(cubesAt(6.1), 0u);
    EXPECT_EQ(bursts.live(), 0u);
}

} // namespace
