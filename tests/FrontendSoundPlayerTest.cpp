// Sounds reaching the speakers: the mixer's voices, and the player that starts what the engine
// queued and stops it with its object.
#include "support/EngineFixture.h"

#include "frontend/Mixer.h"
#include "frontend/RecipeSound.h"
#include "frontend/SoundPlayer.h"
#include "frontend/SynthScore.h"

#include "platform/AudioSource.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <limits>

using qb::Json;
using qb::Mixer;
using qb::SoundKey;

namespace {

// A sound of samples given in full.
class Held final : public qb::Sound {
public:
    explicit Held(std::vector<float> samples) : samples_(std::move(samples)) {}
    std::size_t length() const override { return samples_.size(); }
    // Copies exactly out.size() samples and neither wraps nor checks the end, so the caller must
    // keep position + out.size() within length(). Wrapping a loop is therefore left to whoever
    // reads the sound.
    void read(std::size_t position, std::span<float> out) const override {
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(position), out.size(), out.begin());
    }

private:
    std::vector<float> samples_;
};

qb::SoundPtr held(std::vector<float> samples) { return std::make_shared<Held>(std::move(samples)); }
// A flat sound makes a mix predictable by arithmetic: 0.5 at volume 1 comes out as 0.4 wherever in
// the sound it is read.
qb::SoundPtr constant(float value, std::size_t count) { return held(std::vector<float>(count, value)); }

std::vector<float> mixed(Mixer& mixer, int frames, int channels = 2) {
    // Filled with 99, far outside what a mix can give, so a sample the mixer leaves unwritten
    // fails the comparison that follows.
    std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
    mixer.mix(out.data(), frames, channels);
    return out;
}

TEST(SoundMixer, VoicesAddUpAtTheirSourcesVolumeOnEveryChannel) {
    Mixer mixer;
    mixer.play({1, 0}, constant(0.5f, 100), 1, false);
    mixer.play({2, 0}, constant(0.25f, 100), 0.5f, false);
    auto out = mixed(mixer, 4);
    // 0.5 at volume 1 plus 0.25 at volume 0.5 is 0.625, and the master volume of 0.8 brings it to
    // 0.5.
    const float expected = (0.5f + 0.125f) * 0.8f;   // under the master volume
    for (float s : out) EXPECT_FLOAT_EQ(s, expected);
    // The new volume reaches a voice that is already playing. With the second source at 0, only
    // 0.5 * 0.8 is left.
    mixer.setVolume({2, 0}, 0);
    EXPECT_FLOAT_EQ(mixed(mixer, 1)[0], 0.4f);
}

TEST(SoundMixer, OneShotsEndLoopsWrapAndPausingHoldsThePlace) {
    Mixer mixer;
    mixer.play({1, 0}, constant(0.5f, 3), 1, false);
    mixer.play({2, 0}, held({0.1f, 0.2f}), 1, true);
    // Five mono frames outlast the one-shot of three samples and take the loop of two through 0.1,
    // 0.2, 0.1, 0.2, 0.1, so 0.2 is its next sample.
    auto out = mixed(mixer, 5, 1);
    const float m = 0.8f;
    EXPECT_FLOAT_EQ(out[0], (0.5f + 0.1f) * m);
    EXPECT_FLOAT_EQ(out[2], (0.5f + 0.1f) * m) << "the loop wrapped";
    EXPECT_FLOAT_EQ(out[3], 0.2f * m) << "the one-shot ended";
    // A finished one-shot has left the voice list by the time mix returns, so only the loop is
    // counted.
    EXPECT_EQ(mixer.voices(), 1u);

    mixer.setPaused(true);
    for (float s : mixed(mixer, 3, 1)) EXPECT_EQ(s, 0);
    mixer.setPaused(false);
    // Had the three paused frames moved the loop on, it would stand at place 8 % 2 = 0 and give
    // 0.1 here.
    EXPECT_FLOAT_EQ(mixed(mixer, 1, 1)[0], 0.2f * m) << "it goes on where it stopped";
}

TEST(SoundMixer, StoppingASourceSilencesItAndOnlyIt) {
    Mixer mixer;
    mixer.play({1, 0}, constant(0.5f, 100), 1, true);
    // The same key now holds a loop and a one-shot, so stopLoops must take one and leave the
    // other. The next key shares only the first number, so a stop that compared just that number
    // would silence it too.
    mixer.play({1, 0}, constant(0.5f, 100), 1, false);
    mixer.play({1, 1}, constant(0.5f, 100), 1, false);
    mixer.stopLoops({1, 0});
    EXPECT_EQ(mixer.voicesOf({1, 0}), 1u);
    mixer.stop({1, 0});
    EXPECT_EQ(mixer.voicesOf({1, 0}), 0u);
    EXPECT_EQ(mixer.voicesOf({1, 1}), 1u);
}

TEST(SoundMixer, BadVolumesAndFullVoiceListsStayHarmless) {
    Mixer mixer;
    mixer.play({1, 0}, constant(0.5f, 10), std::numeric_limits<float>::quiet_NaN(), false);
    mixer.play({2, 0}, constant(0.5f, 10), 7, false);
    EXPECT_FLOAT_EQ(mixed(mixer, 1, 1)[0], 0.5f * 0.8f) << "not a number is silence, above 1 is 1";
    // A null sound and a sound of no samples both add no voice, so mixing never has to read from
    // either.
    mixer.play({3, 0}, nullptr, 1, false);
    mixer.play({3, 0}, constant(0, 0), 1, false);
    EXPECT_EQ(mixer.voicesOf({3, 0}), 0u);

    Mixer full;
    // The loop goes in first and is the oldest voice, so making room by age alone would drop it
    // before any one-shot.
    full.play({9, 0}, constant(0.1f, 1000), 1, true);
    // Together with the loop this is six sounds more than the list holds, so room has to be made
    // again and again.
    for (std::uint64_t i = 0; i < Mixer::kMaxVoices + 5; ++i) full.play({10 + i, 0}, constant(0.1f, 1000), 1, false);
    EXPECT_EQ(full.voices(), Mixer::kMaxVoices);
    EXPECT_EQ(full.voicesOf({9, 0}), 1u) << "the loop keeps its place";
    EXPECT_EQ(full.voicesOf({10, 0}), 0u) << "the oldest one-shot made room";
    std::vector<float> out(8, 0);
    full.mix(out.data(), 4, 2);
    for (float s : out) EXPECT_LE(s, 1.0f) << "the sum is kept in range";
}

// A loop read through the mixer in blocks of any size gives the sound's own samples in order,
// straight across its seam: none dropped, none doubled, nothing added.
TEST(SoundMixer, ALoopComesRoundSampleForSampleInBlocksOfAnySize) {
    const qb::SoundPtr tune = std::make_shared<qb::RecipeSound>(qb::buildRecipe("tool_work"), 8000);
    const std::size_t length = tune->length();
    std::vector<float> own(length);
    tune->read(0, own);
    for (int block : {1, 7, 256, 1000, 4096}) {
        SCOPED_TRACE(block);
        // A new mixer for each block size starts the loop at sample 0, which lines heard up with
        // own.
        Mixer mixer;
        mixer.play({1, 0}, tune, 1, true);
        std::vector<float> heard;
        // Reading 2000 samples past the end takes every block size across the seam. The last block
        // may overshoot, so only the first length + 2000 samples are compared.
        while (heard.size() < length + 2000) {
            auto out = mixed(mixer, block, 1);
            heard.insert(heard.end(), out.begin(), out.end());
        }
        for (std::size_t i = 0; i < length + 2000; ++i) {
            // The index wraps as the loop should: sample number length must equal own[0]. The
            // clamp repeats the mixer's own limit on its sum.
            ASSERT_FLOAT_EQ(heard[i], std::clamp(own[i % length] * 0.8f, -1.0f, 1.0f)) << "sample " << i;
        }
    }
}

// A running engine with one looping music source and one effects source, and a player that turns
// their starts and stops into mixer voices. A change to a source reaches the mixer at the next
// update, so tests change sources, call update and then look at the voices.
class SoundPlayerScene : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        engine->playback().setListening(true);
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Music", "components": {"audio": {"clip": "menu_music", "loop": true, "volume": 0.6}}},
          {"name": "Effects", "components": {"audio": {"clip": "button_click"}}}]})"));
        music = roots[0];
        effects = roots[1];
    }
    // Looks the component up afresh at each call, so no test holds a reference to it after its
    // object is destroyed.
    qb::AudioSource& source(qb::ObjectId id) { return qb::SceneObject(id).get<qb::AudioSource>(); }
    // The player files an object's voices under its serial and 0, so tests must build the same key
    // to find them.
    SoundKey key(qb::ObjectId id) { return {id.serial, 0}; }
    void update(bool paused = false) { player.update(engine->world(), engine->playback(), paused); }

    qb::ObjectId music, effects;
    Mixer mixer;
    qb::ClipLibrary clips{8000};
    // Built from mixer and clips, so it has to be declared after both: members are constructed in
    // order of declaration and destroyed in reverse.
    qb::SoundPlayer player{mixer, clips};
};

TEST_F(SoundPlayerScene, EachStartPlaysOnceAndNothingStartsAgain) {
    update();
    EXPECT_EQ(mixer.voices(), 0u);
    source(effects).play();
    // A one-shot plays beside the source's own clip instead of replacing it, which gives two
    // voices under one key.
    source(effects).playOneShot("coin_chime");
    update();
    EXPECT_EQ(mixer.voicesOf(key(effects)), 2u);
    // Taking the voices away in the mixer stands for sounds that ran out. The next update must
    // neither start them again nor go on following the source.
    mixer.stop(key(effects));
    update();
    EXPECT_EQ(mixer.voicesOf(key(effects)), 0u) << "nothing new, nothing started again";
    EXPECT_EQ(player.sounding(), 0u) << "a source whose sounds ended is no longer followed";
}

TEST_F(SoundPlayerScene, ALoopRunsWhileItsSourcePlaysAndFollowsItsVolume) {
    source(music).play();
    update();
    ASSERT_EQ(mixer.voicesOf(key(music)), 1u);
    std::vector<float> loud(400), quiet(400);
    mixer.mix(loud.data(), 400, 1);
    // Changes only the component; the running voice keeps its old volume until update passes the
    // new one on.
    source(music).volume = 0;
    update();
    mixer.mix(quiet.data(), 400, 1);
    EXPECT_TRUE(std::any_of(loud.begin(), loud.end(), [](float s) { return s != 0; }));
    EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](float s) { return s == 0; })) << "music turned off";

    // The loop's voice is still there at volume 0, so this start meets a running one and has to
    // replace it.
    source(music).play();
    update();
    EXPECT_EQ(mixer.voicesOf(key(music)), 1u) << "playing again restarts, it does not double";
    source(music).stop();
    update();
    EXPECT_EQ(mixer.voicesOf(key(music)), 0u);
}

TEST_F(SoundPlayerScene, SoundsOfADestroyedObjectStop) {
    source(music).play();
    source(effects).play();
    update();
    qb::SceneObject(music).destroy();
    // The engine gets a frame to carry out the destroy before the player looks at the world again.
    frames(1);
    update();
    EXPECT_EQ(mixer.voicesOf(key(music)), 0u);
    // Nothing is mixed in this test, so the click cannot have run out: its voice is left because
    // its own object still lives.
    EXPECT_EQ(mixer.voicesOf(key(effects)), 1u);

    // Played, then destroyed in the same frame: it never starts.
    source(effects).playOneShot("coin_chime");
    qb::SceneObject(effects).destroy();
    frames(1);
    update();
    // The queued chime was dropped, and the click still held from before stopped with its object.
    EXPECT_EQ(mixer.voices(), 0u);
}

TEST_F(SoundPlayerScene, PausedAudioIsSilentAndAFloodOfClipsPlaysOnlyTheLatest) {
    for (int i = 0; i < 50; ++i) source(effects).play();
    // Voices are created even while paused, and only the mix is silent. Of the 50 starts queued
    // since the last update, at most kMaxNewPerFrame become voices.
    update(true);
    EXPECT_EQ(mixer.voicesOf(key(effects)), qb::SoundPlayer::kMaxNewPerFrame);
    std::vector<float> out(64, 1);
    mixer.mix(out.data(), 64, 1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

TEST_F(SoundPlayerScene, AClipWithNoSoundOfItsOwnBlipsAndIsReportedOnce) {
    source(effects).playOneShot("mystery");
    source(effects).playOneShot("mystery");
    update();
    // The unknown clip still gets a voice for each start, while the log names it once for both.
    EXPECT_EQ(mixer.voicesOf(key(effects)), 2u);
    auto lines = engine->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text.find("'mystery'") != std::string::npos; }), 1);
}

} // namespace

namespace {

TEST_F(SoundPlayerScene, TheEffectsSwitchSilencesEffectsAndLeavesTheMusic) {
    player.setEffectsLevel(0);
    source(music).play();
    source(effects).play();
    update();
    // The click has a voice although it cannot be heard: the effects level scales its volume and
    // does not hold back the start.
    ASSERT_EQ(mixer.voicesOf(key(effects)), 1u);
    std::vector<float> out(200);
    // With the music out of the mix, a sample other than zero could only come from the click.
    mixer.stop(key(music));
    mixer.mix(out.data(), 200, 1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; })) << "the click is silent";

    source(music).play();
    update();
    mixer.mix(out.data(), 200, 1);
    // The effects level is still 0, so what is heard here must be the music.
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0; })) << "the music plays on";
    mixer.stop(key(music));
    player.setEffectsLevel(1);
    source(effects).play();
    update();
    mixer.mix(out.data(), 200, 1);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0; })) << "switched on again, clicks sound";
}

// Music that plays as its object comes alive is heard only once its scene's first frame has set
// its volume: switched off, not one sample of it sounds.
TEST_F(SoundPlayerScene, MusicThatComesAliveWaitsForItsScenesFirstFrame) {
    auto roots = loadJson(Json::parse(R"({"objects": [
      {"name": "BGSound", "components": {"audio": {"clip": "gameplay_theme", "loop": true, "playOnCreate": true}}},
      {"name": "Radio", "components": {"audio": {"clip": "menu_music", "loop": true, "playOnCreate": true}}}]})"));
    // Both sources asked to play when they were created, but this update only holds their starts
    // back, which leaves time to change the volume or stop them.
    update();
    EXPECT_EQ(mixer.voices(), 0u) << "not yet";
    source(roots[0]).volume = 0;   // the music switch, read on the first frame
    source(roots[1]).stop();       // stopped before it was heard
    update();
    // The held start goes ahead with the volume as it is now: the voice exists, at volume 0. The
    // radio's start was cancelled by its stop.
    EXPECT_EQ(mixer.voicesOf(key(roots[0])), 1u);
    EXPECT_EQ(mixer.voicesOf(key(roots[1])), 0u);
    std::vector<float> out(400, 1);
    mixer.mix(out.data(), 400, 1);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0; }));
}

} // namespace

