// The quit question holds the game as losing focus does: the clock at 0 and the sound paused while
// it is up, and both given back as they were once it goes.
#include "support/EngineFixture.h"

#include "frontend/PromptPause.h"

#include <gtest/gtest.h>

namespace {

class PromptPauseTest : public EngineFixture {
protected:
    void SetUp() override { startEngine(); }
    float scale() const { return engine->timeScale(); }
    bool silent() const { return engine->app().audioPaused; }
};

TEST_F(PromptPauseTest, TheQuestionStopsTheClockAndTheSoundAndGivesBackWhatItFound) {
    struct Row {
        float scale;
        bool silent;
        const char* what;
    };
    for (const Row& row : {Row{1, false, "playing"}, Row{0.5f, false, "a slowed clock"}, Row{0, true, "frozen and silent"}}) {
        SCOPED_TRACE(row.what);
        qb::PromptPause pause(*engine);
        engine->setTimeScale(row.scale);
        engine->app().audioPaused = row.silent;
        pause.follow(false);
        EXPECT_EQ(scale(), row.scale) << "no question, no change";

        pause.follow(true);
        EXPECT_EQ(scale(), 0.0f);
        EXPECT_TRUE(silent());
        const double before = engine->now();
        frames(60);
        EXPECT_EQ(engine->now(), before);

        pause.follow(true);   // the next event, the question still up
        pause.follow(false);
        EXPECT_EQ(scale(), row.scale);
        EXPECT_EQ(silent(), row.silent);
    }
}

// Focus that comes back while the question is up lets the game's own handling play on; the
// question holds it again, and its going gives back the clock from before it came.
TEST_F(PromptPauseTest, FocusComingBackUnderTheQuestionDoesNotLetTheGameGoOn) {
    qb::PromptPause pause(*engine);
    pause.follow(true);
    engine->setTimeScale(1);              // as a behaviour does when focus returns
    engine->app().audioPaused = false;
    pause.follow(true);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(silent());
    pause.follow(false);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_FALSE(silent());
}

} // namespace
