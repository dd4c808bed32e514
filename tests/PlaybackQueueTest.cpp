// Sounds and particle plays reach the window as queued events: one per play on a shown object,
// one for a source or system that plays on start as it comes alive, none from hidden or
// departing objects, and nothing kept while no window listens.
#include "support/EngineFixture.h"

#include "platform/AudioSource.h"
#include "platform/ParticleSystem.h"
#include "platform/SceneObject.h"

using qb::Json;
using qb::SceneObject;
using qb::SoundEvent;

namespace {

// The barn is shown from the start and has a looping source and a system that wait for a play
// call. Its two children start switched off and play on creation, so switching one on is what sets
// it off.
class PlaybackQueueScene : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        // Listening starts before the scene is loaded, so an event wrongly queued by the load
        // itself would show up in the tests that first expect an empty queue.
        engine->playback().setListening(true);
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Barn", "components": {"audio": {"clip": "horse", "loop": true}, "particles": {"color": "#ff0000", "duration": 2}},
           "children": [{"name": "Radio", "active": false, "components": {"audio": {"clip": "music", "playOnCreate": true}}},
                        {"name": "Dust", "active": false, "components": {"particles": {"color": "#806040", "duration": 1, "style": "dust",
                                                                                         "width": 2, "loop": true, "playOnCreate": true}}}]}]})"));
        barn = SceneObject(roots[0]);
        radio = barn.find("Radio");
        dust = barn.find("Dust");
    }
    qb::AudioSource& audio(SceneObject object) { return object.get<qb::AudioSource>(); }
    qb::ParticleSystem& particles() { return barn.get<qb::ParticleSystem>(); }
    // Counting takes the events out of both queues, so each call also clears the way for the next
    // check.
    std::size_t queued() {
        return engine->playback().takeSounds().size() + engine->playback().takeBursts().size();
    }

    SceneObject barn, radio, dust;
};

TEST_F(PlaybackQueueScene, EachPlayOnAShownObjectQueuesExactlyOneEvent) {
    audio(barn).play();
    auto sounds = engine->playback().takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].kind, SoundEvent::Kind::Start);
    EXPECT_EQ(sounds[0].object, barn.id());
    EXPECT_EQ(sounds[0].clip, "horse");
    EXPECT_TRUE(sounds[0].loop);
    EXPECT_TRUE(engine->playback().takeSounds().empty()) << "taken once";

    // The clip played once does not loop although the source's own setting does. The loop started
    // by play() above still runs, so stop() queues a StopLoop after the coin, and a second stop()
    // finds no loop to end.
    audio(barn).playOneShot("coin");
    audio(barn).stop();
    sounds = engine->playback().takeSounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].clip, "coin");
    EXPECT_FALSE(sounds[0].loop);
    EXPECT_EQ(sounds[1].kind, SoundEvent::Kind::StopLoop);
    audio(barn).stop();
    EXPECT_TRUE(engine->playback().takeSounds().empty()) << "nothing left to stop";

    particles().play();
    auto bursts = engine->playback().takeBursts();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0].object, barn.id());
    // The scene's #ff0000 gives no alpha, which comes out as 1.
    EXPECT_EQ(bursts[0].color, (qb::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(bursts[0].duration, 2);
    EXPECT_EQ(bursts[0].play, 1);

    // A second source on the same object is told apart by its number.
    auto& second = static_cast<qb::AudioSource&>(engine->attach(barn.id(), std::make_unique<qb::AudioSource>()));
    // Sources are numbered from zero in the order they were attached, so this one reports 1 and
    // the barn's first source keeps 0.
    second.playOneShot("tick");
    sounds = engine->playback().takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].source, 1u);
}

TEST_F(PlaybackQueueScene, HiddenOrDepartingObjectsQueueNothing) {
    audio(radio).play();
    EXPECT_EQ(queued(), 0u) << "the radio is switched off";
    // Hiding the barn must silence both ways of playing: a one-shot on its source and a play of
    // its system.
    barn.setActive(false);
    audio(barn).playOneShot("coin");
    particles().play();
    EXPECT_EQ(queued(), 0u) << "hidden";
    barn.setActive(true);
    EXPECT_EQ(queued(), 0u) << "the radio stays off, so it does not start";

    // A destroyed object can still be reached until the frame ends, so these calls run on live
    // components and yet must queue nothing.
    barn.destroy();
    audio(barn).play();
    particles().play();
    EXPECT_EQ(queued(), 0u) << "destroyed this frame";
    // One play was made while the barn was hidden and one after destroy(): the count goes up even
    // where no event is queued.
    EXPECT_EQ(particles().timesPlayed(), 2) << "the plays still count";
}

TEST_F(PlaybackQueueScene, ASourceThatPlaysOnStartIsQueuedAsItComesAlive) {
    EXPECT_EQ(queued(), 0u);
    radio.setActive(true);
    auto sounds = engine->playback().takeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].object, radio.id());
    EXPECT_EQ(sounds[0].clip, "music");
}

TEST_F(PlaybackQueueScene, ASystemThatPlaysOnStartIsQueuedEachTimeItIsShown) {
    EXPECT_EQ(queued(), 0u) << "hidden at the start";
    // The second setActive(true) changes nothing, so it must not queue another burst. The play
    // number carries on over the hiding in between: 1 at the first showing, 2 at the second.
    for (int play = 1; play <= 2; ++play) {
        dust.setActive(true);
        dust.setActive(true);
        auto bursts = engine->playback().takeBursts();
        ASSERT_EQ(bursts.size(), 1u) << "once a showing";
        EXPECT_EQ(bursts[0].object, dust.id());
        EXPECT_EQ(bursts[0].style, qb::ParticleSystem::Style::Dust);
        EXPECT_FLOAT_EQ(bursts[0].width, 2);
        EXPECT_TRUE(bursts[0].loop);
        EXPECT_EQ(bursts[0].play, play);
        dust.setActive(false);
    }
    // The dust's own switch is on here but its parent is off, so it is not shown yet. Showing the
    // barn then starts it without another call on the dust itself.
    barn.setActive(false);
    dust.setActive(true);
    EXPECT_EQ(queued(), 0u) << "its parent is hidden";
    barn.setActive(true);
    // Just one burst, because the barn's own system does not play on creation.
    EXPECT_EQ(engine->playback().takeBursts().size(), 1u) << "shown with its parent";
}

TEST_F(PlaybackQueueScene, NothingIsKeptWhileNoWindowListens) {
    audio(barn).play();
    // The play above is still waiting in the queue at this point, and it is dropped, not kept for
    // a later listener.
    engine->playback().setListening(false);
    EXPECT_EQ(queued(), 0u) << "what was queued goes when the window does";
    for (int i = 0; i < 1000; ++i) {
        audio(barn).playOneShot("coin");
        particles().play();
    }
    EXPECT_EQ(queued(), 0u);
    // One play() before the window went and 1000 one-shots after it make 1001, so the source's
    // record does not depend on the queue.
    EXPECT_EQ(audio(barn).played().size(), 1001u) << "the source still records what it played";
}

} // namespace
