// The sounds of what the player does: the engine's pitch and loudness follow speed and
// throttle and glide without steps, footsteps fall with the distance walked, a tool at work
// rattles, all at the effects level and hushed while the clock stands; what tells that a tool
// works; and the click of a button, through the scene's effects source when it has one.
#include "support/EngineFixture.h"

#include "frontend/ClickSound.h"
#include "frontend/EngineHum.h"
#include "frontend/FieldWork.h"
#include "frontend/PlayerSounds.h"
#include "frontend/SoundPlayer.h"

#include "platform/AudioSource.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"

#include <algorithm>
#include <cmath>

using qb::DriveReport;
using qb::EngineHum;
using qb::Json;
using qb::Mixer;
using qb::PlayerSounds;

namespace {

// Checks sound at three depths: the tune computed from a drive report, the samples a hum makes
// from a tune, and the voices and loudness in a mixer after frame updates. Game time and audio
// time are separate here: updates move the first by 1/60 s, and only mixing or reading samples
// moves the second. At this rate kRate / 2 samples are half a second. The last two scenes use a
// real engine to find out whether a tool works and which source a click goes through.
constexpr int kRate = 8000;

// Mixing moves the mixer on, so calls in a row return consecutive stretches of sound. That lets a
// test discard a glide and measure what follows.
std::vector<float> heard(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames));
    mixer.mix(out.data(), frames, 1);
    return out;
}

// Root mean square: samples of 0.5 and -0.5 give 0.5, where a plain average would give 0. The
// divisor is at least 1, so an empty list yields 0 and not a division by zero.
float loudness(const std::vector<float>& samples) {
    double sum = 0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, samples.size()))));
}

// Upward zero crossings of a second of the hum at this tune, once it has settled.
int crossingsPerSecond(EngineHum::Tune tune) {
    // The same buffer is read twice and the second read overwrites the first, so the glide to the
    // tune is not counted.
    EngineHum hum(kRate);
    hum.setTune(tune);
    std::vector<float> samples(kRate);
    hum.read(0, samples);   // settles
    hum.read(0, samples);
    int crossings = 0;
    // Only a step from below zero to zero or above counts, so a rise that lands exactly on zero,
    // such as -0.1, 0, 0.1, is counted once.
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings;
}

// The top speed is fixed at 10, so a speed of 5 means half speed in the table below.
DriveReport tractor(float speed, qb::DriveAxes input = {}) {
    return {.body = {}, .speed = speed, .topSpeed = 10, .input = input, .onFoot = false, .held = false};
}

TEST(EngineSound, PitchAndLoudnessRiseWithSpeedAndThrottleFromAnIdle) {
    struct Row {
        const char* what;
        DriveReport drive;
        float firing;   // Hz, where the tune goes
    };
    // The expected pitch is 26 at idle, plus 34 times the share of top speed, plus 8 under load.
    // Half speed with throttle gives 26 + 17 + 8 = 51. Backing up at 2 gives 26 + 6.8 + 8, since
    // the brake is what drives the tractor backwards, while braking forwards adds no load. A held
    // tractor idles even at full throttle, and a speed that is not a number counts as standing
    // still.
    const Row rows[] = {
        {"still", tractor(0), 26},
        {"half speed", tractor(5, {.throttle = 1}), 26 + 17 + 8},
        {"top speed, coasting", tractor(10), 60},
        {"top speed, full throttle", tractor(10, {.throttle = 1}), 68},
        {"backing up on the brake", tractor(-2, {.brake = 1}), 26 + 6.8f + 8},
        {"braking forward: no load", tractor(4, {.brake = 1}), 26 + 13.6f},
        {"held by the finish", {.body = {}, .speed = 0, .topSpeed = 10, .input = {.throttle = 1}, .onFoot = false, .held = true}, 26},
        {"nonsense speed", tractor(std::numeric_limits<float>::quiet_NaN()), 26},
    };
    float lastVolume = 0;
    for (const Row& row : rows) {
        const EngineHum::Tune tune = PlayerSounds::engineTune(row.drive);
        EXPECT_NEAR(tune.firing, row.firing, 0.01f) << row.what;
        // A comparison with NaN is false, so this also fails if the nonsense speed leaks into the
        // volume.
        EXPECT_GT(tune.volume, 0.2f) << row.what << ": an idle is heard";
        lastVolume = tune.volume;
    }
    EXPECT_GT(PlayerSounds::engineTune(tractor(10, {.throttle = 1})).volume, PlayerSounds::engineTune(tractor(0)).volume);
    EXPECT_GT(lastVolume, 0);
}

TEST(EngineSound, TheHumItMakesRisesInPitchWithItsTune) {
    const int idle = crossingsPerSecond(PlayerSounds::engineTune(tractor(0)));
    const int top = crossingsPerSecond(PlayerSounds::engineTune(tractor(10)));
    // The wave may cross zero more than once per firing, so the firing rate is only a lower bound.
    EXPECT_GE(idle, 26) << "at least one crossing for each firing";
    // 60 / 26 is about 2.3, which leaves some room above the factor of 2.
    EXPECT_GT(top, idle * 2) << "60 firings a second against 26";
}

// A sudden jump of the tune, from idle to full throttle at top speed, glides: no sample
// steps further than the hum at full tilt steps by itself.
TEST(EngineSound, AJumpInSpeedGlidesWithoutAStep) {
    EngineHum hum(kRate);
    std::vector<float> steady(kRate), jump(kRate);
    hum.setTune(PlayerSounds::engineTune(tractor(10, {.throttle = 1})));
    hum.read(0, steady);
    // The first read lets the hum settle; this one is kept as the measure of how steep full
    // throttle is by itself.
    hum.read(0, steady);
    // The largest difference between neighbouring samples; a click from an abrupt change would
    // show up as an outlier here.
    auto steepest = [](const std::vector<float>& s) {
        float most = 0;
        for (std::size_t i = 1; i < s.size(); ++i) most = std::max(most, std::fabs(s[i] - s[i - 1]));
        return most;
    };
    EngineHum fresh(kRate);
    fresh.setTune(PlayerSounds::engineTune(tractor(0)));
    // A second at idle comes first, so the change of tune meets a hum that is already running.
    fresh.read(0, jump);
    fresh.setTune(PlayerSounds::engineTune(tractor(10, {.throttle = 1})));
    fresh.read(0, jump);
    EXPECT_LE(steepest(jump), steepest(steady) * 1.05f);
    // An infinite pitch, a negative volume and an oversized load must still give finite samples
    // within -1 to 1.
    hum.setTune({.firing = std::numeric_limits<float>::infinity(), .volume = -3, .load = 7});
    hum.read(0, jump);
    EXPECT_TRUE(std::all_of(jump.begin(), jump.end(), [](float s) { return std::isfinite(s) && std::fabs(s) <= 1; }));
}

class PlayerSoundsTest : public ::testing::Test {
protected:
    // The clock lives in the fixture and runs on across calls, and it overwrites whatever time the
    // moment carried. So 180 frames are 3 s, and successive calls follow on from each other.
    void at(PlayerSounds::Moment moment, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now += 1.0 / 60;
            moment.now = now;
            sounds.update(moment);
        }
    }
    PlayerSounds::Moment driving(float speed, float effects = 1) {
        return {.drive = tractor(speed), .steering = true, .working = false, .clockRuns = true, .effects = effects, .now = 0};
    }
    // Everything but the two drive fields stays as when driving, steering included, so being on
    // foot is what sets the two apart.
    PlayerSounds::Moment walking(float speed) {
        PlayerSounds::Moment moment = driving(speed);
        moment.drive.onFoot = true;
        moment.drive.topSpeed = 3;
        return moment;
    }

    Mixer mixer;
    qb::ClipLibrary clips{kRate};
    // Built from the mixer and the clips, so it must stay declared after them: members are
    // initialised in this order and destroyed in reverse.
    PlayerSounds sounds{mixer, clips, kRate};
    double now = 0;
};

TEST_F(PlayerSoundsTest, TheEngineIsHeardOnlyWhileSomethingIsDrivenTheClockRunsAndEffectsAreOn) {
    struct Row {
        const char* what;
        PlayerSounds::Moment moment;
        bool heard;
    };
    PlayerSounds::Moment frozen = driving(4), gone = driving(4), walker = walking(2);
    frozen.clockRuns = false;
    gone.steering = false;
    const Row rows[] = {
        {"driving", driving(4), true}, {"effects off", driving(4, 0), false}, {"behind a frozen clock", frozen, false},
        {"nothing steered", gone, false}, {"on foot", walker, false}, {"idling", driving(0), true},
    };
    // All rows share one mixer and one PlayerSounds, so each case also tests the change from the
    // row before it.
    for (const Row& row : rows) {
        at(row.moment);
        // One update sets the new level and the sound then glides there. This half second is
        // thrown away so that the next quarter measures the settled level.
        heard(mixer, kRate / 2);   // the glide
        const float level = loudness(heard(mixer, kRate / 4));
        if (row.heard) {
            EXPECT_GT(level, 0.02f) << row.what;
        } else {
            EXPECT_LT(level, 0.002f) << row.what;
        }
        // The count stays 1 in the silent rows too, so the engine is silenced by its level and its
        // voice is never stopped or doubled.
        EXPECT_EQ(mixer.voicesOf(PlayerSounds::kEngine), 1u) << "one engine voice all along";
    }
}

TEST_F(PlayerSoundsTest, FootstepsFallWithTheDistanceWalked) {
    at(walking(1.5f), 180);   // three seconds, four and a half metres
    // The cast rounds down to whole strides. With a stride of 0.8 m, for instance, 4.5 / 0.8 = 5.6
    // gives 5, and 5 or 6 steps would pass.
    const int strides = static_cast<int>(4.5f / PlayerSounds::kStride);
    EXPECT_GE(sounds.steps(), strides);
    EXPECT_LE(sounds.steps(), strides + 1) << "one at once, then one each " << PlayerSounds::kStride << " m";
    const int walked = sounds.steps();
    PlayerSounds::Moment frozen = walking(1.5f), tractorDriven = driving(3);
    frozen.clockRuns = false;
    // Each state lasts two seconds, and the steps are counted only at the end, so a single step in
    // any of them fails the test.
    for (const PlayerSounds::Moment& quiet : {walking(0), frozen, tractorDriven}) at(quiet, 120);
    PlayerSounds::Moment muted = walking(1.5f);
    muted.effects = 0;
    // Two seconds at 1.5 would cover 3 m, so it is the effects level that keeps the steps away.
    at(muted, 120);
    EXPECT_EQ(sounds.steps(), walked) << "no steps standing, frozen, driving or with effects off";
}

TEST_F(PlayerSoundsTest, AToolAtWorkRattlesAndFadesOutWhenItStops) {
    PlayerSounds::Moment working = driving(3);
    working.working = true;
    at(working, 10);
    EXPECT_EQ(mixer.voicesOf(PlayerSounds::kWork), 1u);
    EXPECT_GT(loudness(heard(mixer, kRate / 10)), 0.01f);
    // The test mixes no audio during these ten frames, so the fade has to finish by the moments'
    // clock, within a sixth of a second.
    at(driving(3), 10);
    EXPECT_EQ(mixer.voicesOf(PlayerSounds::kWork), 0u) << "faded out and stopped";
    at(working, 10);
    working.clockRuns = false;
    at(working, 10);
    EXPECT_EQ(mixer.voicesOf(PlayerSounds::kWork), 0u) << "a frozen clock hushes it too";
}

class FieldWorkScene : public EngineFixture {
protected:
    // The FieldWork is made before the objects load, so it has to notice them as they arrive; the
    // test makes a second one afterwards for the opposite order. The two hidden effects differ in
    // their parents: the tool's box is a trigger and the tractor's is solid.
    void SetUp() override {
        startEngine();
        work = std::make_unique<qb::FieldWork>(engine->world());
        auto roots = loadJson(Json::parse(R"({"objects": [
          {"name": "Tool", "components": {"box": {"size": [2, 1, 2], "trigger": true}}, "children": [
            {"name": "Effect", "active": false, "components": {"particles": {"color": "#ffffff", "duration": 1}}}]},
          {"name": "Tractor", "components": {"box": {"size": [2, 1, 2]}}, "children": [
            {"name": "Confetti", "active": false, "components": {"particles": {"color": "#ff0000", "duration": 2}}}]},
          {"name": "Patch", "tag": "Wheat", "components": {"box": {"size": [1, 1, 1], "trigger": true}}},
          {"name": "Coin", "tag": "Coin", "components": {"sphere": {"radius": 1, "trigger": true}}}]})"));
        tool = qb::SceneObject(roots[0]);
        tractor = qb::SceneObject(roots[1]);
        patch = qb::SceneObject(roots[2]);
        coin = qb::SceneObject(roots[3]);
    }
    // It leaves the world before the world goes.
    void TearDown() override {
        work.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<qb::FieldWork> work;
    qb::SceneObject tool, tractor, patch, coin;
};

TEST_F(FieldWorkScene, AWorkedPatchOrAShownWorkingEffectMeanTheToolWorks) {
    EXPECT_FALSE(work->working(1));
    // Patch and coin are both triggers that get switched off, so this shows that losing a collider
    // is not enough by itself.
    coin.get<qb::Collider>().setEnabled(false);
    EXPECT_FALSE(work->working(1.1)) << "a coin taken is no field work";
    tractor.find("Confetti").setActive(true);
    EXPECT_FALSE(work->working(1.2)) << "confetti is no working effect";

    patch.get<qb::Collider>().setEnabled(false);
    EXPECT_TRUE(work->working(2));
    // The hold is measured from 2, the first query after the patch was switched off: nine tenths
    // of it later the tool still counts as working, and a tenth past its end it no longer does.
    EXPECT_TRUE(work->working(2 + qb::FieldWork::kHold * 0.9));
    EXPECT_FALSE(work->working(2 + qb::FieldWork::kHold * 1.1)) << "no patch since";

    tool.find("Effect").setActive(true);
    EXPECT_TRUE(work->working(10));
    qb::FieldWork later(engine->world());
    EXPECT_TRUE(later.working(10)) << "one made after the scene finds the effect already shown";
    // The effect's own active flag is left on here; it is hidden through its parent. Below, the
    // parent is shown again and the effect itself is switched off, so both ways of hiding are
    // covered.
    tool.setActive(false);
    EXPECT_FALSE(work->working(11)) << "the tool put away hides its effect";
    tool.setActive(true);
    tool.find("Effect").setActive(false);
    EXPECT_FALSE(work->working(12));
}

class ClickScene : public EngineFixture {
protected:
    void SetUp() override {
        startEngine();
        // The click sound needs a started engine, so it is held by pointer and made here, not as a
        // plain member.
        clicks = std::make_unique<qb::ClickSound>(*engine, mixer, clips);
    }
    void update() { player.update(engine->world(), engine->playback(), false); }

    Mixer mixer;
    qb::ClipLibrary clips{kRate};
    qb::SoundPlayer player{mixer, clips};
    std::unique_ptr<qb::ClickSound> clicks;
};

TEST_F(ClickScene, AClickPlaysThroughTheEffectsSourceAtItsVolume) {
    engine->playback().setListening(true);
    auto roots = loadJson(Json::parse(R"({"objects": [{"name": "Audio", "children": [
      {"name": "BGSound", "components": {"audio": {"clip": "menu_music"}}},
      {"name": "SFX", "components": {"audio": {"clip": "button_click", "volume": 1}}}]}]})"));
    qb::SceneObject sfx = qb::SceneObject(roots[0]).find("SFX");
    auto& source = sfx.get<qb::AudioSource>();
    // The press goes to the scene's source, and the player's update then turns that into sound in
    // the mixer, so the order of these two calls matters.
    clicks->pressed(1);
    update();
    EXPECT_EQ(source.played(), std::vector<std::string>{"button_click"});
    EXPECT_GT(loudness(heard(mixer, kRate / 20)), 0.01f);

    source.volume = 0;   // the player turned effects off
    // The press is still given the full level of 1, so the silence comes from the source's own
    // volume.
    clicks->pressed(1);
    update();
    EXPECT_EQ(source.played().size(), 2u) << "still through the source";
    EXPECT_EQ(loudness(heard(mixer, kRate / 20)), 0) << "and as silent as it";
    // The window's own click must stay out of it, or a press would be heard twice.
    EXPECT_EQ(mixer.voicesOf(qb::ClickSound::kOwn), 0u);
}

TEST_F(ClickScene, WithoutAnEffectsSourceTheWindowClicksAtTheEffectsLevel) {
    // The scene does have an audio source, but under Music, so having just any source must not
    // count as having one for effects.
    loadJson(Json::parse(R"({"objects": [{"name": "Audio", "children": [{"name": "Music", "components": {"audio": {}}}]}]})"));
    clicks->pressed(0);
    EXPECT_EQ(mixer.voices(), 0u) << "effects off";
    // No player update follows, so here the press itself must start the voice in the mixer.
    clicks->pressed(1);
    EXPECT_EQ(mixer.voicesOf(qb::ClickSound::kOwn), 1u);
}

} // namespace
