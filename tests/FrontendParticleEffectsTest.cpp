// Particle systems as the window shows them: a burst per play that lives the system's duration,
// a looping system that throws while its object is shown, quads that face the camera.
#include "support/EngineFixture.h"
#include "support/MenuFixture.h"

#include "game/shell/PrefKeys.h"

#include "frontend/ParticleEffects.h"

#include "platform/ParticleSystem.h"
#include "platform/SceneObject.h"

#include <cmath>
#include <limits>

using qb::Json;
using qb::ParticleEffects;
using qb::SceneObject;
using qb::Vec3;

namespace {

// Steps ParticleEffects along a test clock and checks what is in the air: how many particles,
// whose they are, where they fly and how they are drawn. A one-shot system and a hidden looping
// one cover the two ways of throwing. Positions come from placeOf, which takes a particle and a
// time, so a flight can be examined without stepping through it. The last scene uses the real menu
// and the engine's own clock instead.
class ParticleEffectsScene : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        engine->playback().setListening(true);
        // Dust starts hidden so that a test chooses when it begins. Its parent's quarter turn
        // about y makes a mix-up of local and world axes show in the results.
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Garage", "position": [2, 1, 3], "components": {"particles": {"color": "#ff00ff", "duration": 1.5}}},
          {"name": "Plough", "position": [-20, 0, 0], "euler": [0, 90, 0], "children": [
            {"name": "Dust", "active": false, "components": {"particles": {"color": "#806040", "duration": 1, "style": "dust",
                                                                             "width": 2.4, "loop": true, "playOnCreate": true}}}]}]})"));
        sparks = SceneObject(roots[0]);
        plough = SceneObject(roots[1]);
        dust = plough.find("Dust");
    }
    qb::ParticleSystem& system(SceneObject object) { return object.get<qb::ParticleSystem>(); }
    // Runs the window's effects up to `now`, a frame of 1/60 s at a time.
    void runTo(double now) {
        // The first step repeats the current time, so a play made after runTo(10) is thrown at 10
        // and not a frame later. The 1e-9 keeps rounding in the summed steps from adding a
        // needless frame just before the end.
        for (; clock < now - 1e-9; clock = std::min(now, clock + 1.0 / 60)) effects.update(engine->world(), engine->playback(), clock);
        // This runs even when no step was due, so runTo(0) on a new clock still makes one update.
        effects.update(engine->world(), engine->playback(), clock = now);
    }
    std::size_t from(SceneObject object) const {
        std::size_t count = 0;
        // Each comparison adds 0 or 1, which counts the particles of this object alone.
        for (const auto& p : effects.live()) count += p.source == object.id();
        return count;
    }

    SceneObject sparks, plough, dust;
    ParticleEffects effects;
    double clock = 0;
};

TEST_F(ParticleEffectsScene, EachPlayThrowsOneBurstThatLivesTheSystemsDuration) {
    runTo(10);
    EXPECT_EQ(effects.particles(), 0u) << "nothing played yet";
    system(sparks).play();
    runTo(10.1);
    // The size of a burst is measured, not assumed, and the later checks compare against it.
    const std::size_t burst = effects.particles();
    EXPECT_GT(burst, 10u);
    // Thrown at 10 with 1.5 s to live, the burst ends at 11.5, between this check and the one at
    // 11.6.
    runTo(11.45);
    EXPECT_EQ(effects.particles(), burst) << "still flying";
    runTo(11.6);
    EXPECT_EQ(effects.particles(), 0u) << "over after 1.5 s";
    EXPECT_EQ(effects.throwing(), 0u) << "a burst throws once";

    system(sparks).play();
    system(sparks).play();
    runTo(12);
    EXPECT_EQ(effects.particles(), burst) << "two plays in a frame: one burst";
}

TEST_F(ParticleEffectsScene, ParticlesFlyOutFromTheirObjectInItsColourAndComeDown) {
    system(sparks).play();
    // Throwing at time 0 makes the times given to placeOf below equal to the particles' ages.
    runTo(0);
    ASSERT_FALSE(effects.live().empty());
    float highest = 0;
    for (const auto& p : effects.live()) {
        const Vec3 start = ParticleEffects::placeOf(p, 0), flying = ParticleEffects::placeOf(p, 0.3), end = ParticleEffects::placeOf(p, 1.5);
        EXPECT_LT((start - Vec3{2, 1, 3}).length(), 1e-4f) << "thrown from the object";
        EXPECT_GT(flying.y, 1.3f) << "thrown upwards";
        EXPECT_LT((flying - start).length(), 4);
        EXPECT_LT(end.y, flying.y) << "and falling again";
        EXPECT_GE(end.y, 0) << "never through the ground";
        highest = std::max(highest, flying.y);
        // The colour is held to ranges, which leaves room for particles that differ a little from
        // pure magenta.
        EXPECT_GT(p.color.r, 0.8f);
        EXPECT_LT(p.color.g, 0.05f);
        EXPECT_GT(p.color.b, 0.8f);
    }
    EXPECT_GT(highest, 2);
}

TEST_F(ParticleEffectsScene, ALoopingSystemThrowsWhileShownAndItsDustSettlesAfter) {
    dust.setActive(true);   // plays as it is shown
    // Dust lives 1 s, so after 3 s the first particles are gone and throwing and dying should
    // balance.
    runTo(3);
    EXPECT_EQ(effects.throwing(), 1u);
    const std::size_t steady = from(dust);
    EXPECT_GT(steady, 10u);
    runTo(4);
    EXPECT_NEAR(static_cast<double>(from(dust)), static_cast<double>(steady), steady * 0.2) << "as many thrown as die";
    // Thrown along its width, which runs along its object's x: here the world's -z.
    float across = 0;
    // The plough stands at z 0 and Dust has no offset, so the size of z is the distance from the
    // middle. A width of 2.4 allows 1.2 to each side, and passing 0.6 shows that more than the
    // inner half is used.
    for (const auto& p : effects.live()) across = std::max(across, std::abs(p.from.z));
    EXPECT_GT(across, 0.6f);
    EXPECT_LE(across, 1.2f + 1e-4f);

    dust.setActive(false);
    // The last dust was thrown around 4, so at 4.5 some is still within its 1 s and by 5.1 none
    // is.
    runTo(4.5);
    EXPECT_EQ(effects.throwing(), 0u) << "hidden, it stops throwing";
    EXPECT_GT(from(dust), 0u) << "what it threw settles first";
    runTo(5.1);
    EXPECT_EQ(from(dust), 0u);

    dust.setActive(true);
    runTo(6);
    EXPECT_EQ(effects.throwing(), 1u) << "shown again, it plays again";
    // Destroying the parent must take Dust with it. The sparks never played here, so the total
    // count can be checked.
    plough.destroy();
    frames(1);
    runTo(6.1);
    EXPECT_EQ(effects.particles(), 0u) << "everything goes with its object";
    EXPECT_EQ(effects.throwing(), 0u);
}

TEST_F(ParticleEffectsScene, BadDurationsThrowNothingAndLongOnesAreBounded) {
    // Infinity belongs with the bad values, while the finite 1e6 below is accepted and only
    // bounded.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        system(sparks).duration = duration;
        system(sparks).play();
        runTo(clock + 0.1);
        EXPECT_EQ(effects.particles(), 0u) << duration;
    }
    // Systems that live long and throw fast fill the air only so far.
    for (SceneObject object : {sparks, dust}) {
        system(object).duration = 1e6f;
        system(object).loop = true;
        system(object).style = qb::ParticleSystem::Style::Spray;
    }
    dust.setActive(true);
    system(sparks).play();
    // With lives of 1e6 s nothing dies of age within 40 s, so only the limit can hold the count
    // down. The lower check makes sure the air really did fill.
    runTo(clock + 40);
    EXPECT_LE(effects.particles(), ParticleEffects::kMostParticles);
    EXPECT_GT(effects.particles(), ParticleEffects::kMostParticles / 2);
}

TEST_F(ParticleEffectsScene, EveryParticleIsOneQuadFacingTheCamera) {
    system(sparks).play();
    runTo(0.2);
    qb::CameraView camera;
    camera.position = {2, 3, -8};
    camera.rotation = qb::Quat::fromEuler({10, 20, 0});
    const Vec3 ahead = camera.rotation.rotate({0, 0, 1});
    qb::SoftQuads quads;
    effects.draw(camera, 0.2, quads);
    ASSERT_EQ(quads.count(), effects.particles());
    float lastDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < quads.count(); ++i) {
        // Each quad has four vertices in a row, so particle i begins at i * 4.
        const auto* corner = &quads.vertices[i * 4];
        // The two edges that meet at corner 0 give the quad's normal. Its dot product with the
        // view direction is compared by size only, so either winding passes.
        const Vec3 face = qb::normalize(qb::cross(corner[1].position - corner[0].position, corner[3].position - corner[0].position));
        EXPECT_NEAR(std::abs(qb::dot(face, ahead)), 1, 1e-3f);
        // Corners 0 and 2 lie on a diagonal, so their midpoint is the quad's centre.
        const float distance = ((corner[0].position + corner[2].position) * 0.5f - camera.position).length();
        EXPECT_LE(distance, lastDistance + 1e-3f) << "the farthest first";
        lastDistance = distance;
    }
}

// The real garage: showing a tractor throws sparks out past it and up over it, not within it
// where it would hide them.
class GarageSparks : public MenuFixture {};

TEST_F(GarageSparks, BrowsingToATractorThrowsSparksOutAndUpOverIt) {
    engine->playback().setListening(true);
    setPref(PrefKeys::PanelShown, 1);
    startMenu();
    press("MainPanel/Play");
    press("TractorPanel/Next");
    ParticleEffects effects;
    // The effects are created after the button press, so their first update has to pick up a play
    // that was made before they existed.
    effects.update(engine->world(), engine->playback(), engine->now());
    const double thrown = engine->now();
    ASSERT_GT(effects.particles(), 10u);
    run(0.5);
    effects.update(engine->world(), engine->playback(), engine->now());
    // If the clock stood still, the positions below would be those of the throw itself and would
    // say nothing about the flight.
    EXPECT_GT(engine->now(), thrown + 0.4) << "the menu's clock runs";
    const Vec3 stand = at("Garage/Tractors").position();
    std::size_t clear = 0;
    for (const auto& p : effects.live()) {
        const Vec3 from = ParticleEffects::placeOf(p, engine->now()) - stand;
        // A particle is clear if it is high enough or far enough out. At (1, 2, 1) from the stand
        // it is 1.41 out and not clear; at (1.2, 2, 1.2) it is 1.70 out and clear.
        clear += from.y > 2.6f || std::hypot(from.x, from.z) > 1.6f;
    }
    EXPECT_GT(clear, effects.particles() / 2) << "most of them above the canopy or beyond the wheels";
}

} // namespace
