// The real splash scene over a stand-in menu: the menu is asked for 8 seconds after the
// splash's first frame, whether or not the analytics check has reported.
#include "support/ServicesFixture.h"

#include "game/services/ANALYTICS.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class SplashLoading : public ServicesFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        const auto scenes = dataDir.path() / "scenes";
        std::filesystem::create_directories(scenes);
        std::filesystem::copy_file(std::filesystem::path(QB_SOURCE_DATA_DIR) / "scenes" / "Splash.json", scenes / "Splash.json");
        std::ofstream(scenes / "build.json") << R"({"scenes": ["Splash", "MainMenu"]})";
        std::ofstream(scenes / "MainMenu.json") << R"({"scene": "MainMenu", "objects": [{"name": "Menu"}]})";
    }
    TempDir dataDir;
};

TEST_P(SplashLoading, MenuFollowsEightSecondsAfterTheFirstFrame) {
    const bool checkHeld = GetParam();
    startWith({}, dataDir.path());
    if (checkHeld) qb::analyticsStandIn().holdChecks();
    engine->loadFirstScene();
    frames(1, kFrame);
    ASSERT_EQ(engine->currentScene(), "Splash");
    engine->setTimeScale(0);   // the splash sets it back to 1 itself

    frames(1, kFrame);
    EXPECT_EQ(engine->timeScale(), 1);
    const double firstFrame = engine->now();
    while (!engine->loading() && engine->now() < firstFrame + 20) frames(1, kFrame);
    EXPECT_NEAR(engine->now() - firstFrame, 8.0, kFrame / 2);

    frames(engine->options().backgroundLoadFrames, kFrame);
    EXPECT_EQ(engine->currentScene(), "MainMenu");
    // Only the reporter and the ad manager came along from the splash.
    std::vector<std::string> roots;
    for (qb::ObjectId root : engine->world().roots()) roots.push_back(engine->world().get(root).name);
    EXPECT_THAT(roots, ::testing::UnorderedElementsAre("Analytics", "Ads", "Menu"));
    ASSERT_TRUE(ANALYTICS::instance.exists());
    if (!checkHeld) qb::analyticsStandIn().waitForChecks();
    EXPECT_EQ(qb::analyticsStandIn().lastStatus().has_value(), !checkHeld);
}

INSTANTIATE_TEST_SUITE_P(CheckDoneOrNot, SplashLoading, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CheckStillRunning" : "CheckDone"; });

} // namespace
