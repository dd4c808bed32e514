// A fresh install played as a new player plays it, with real clicks and keys on a virtual
// display: the splash and its test ad, the first-run reward, a coin-store video watched to its
// end, the garage with its test banners, the route to level 1, and level 1 walked and driven to
// its complete panel. The pictures are looked at for what must be on them: the balance's
// digits where the player reads them, a test banner, the complete panel. They stay in
// window-install/ of the build folder.
#include "support/LevelByKeys.h"

#include "frontend/AdScreens.h"

#include "platform/AdsSdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The window fills the 1280x720 virtual display: two thirds of the canvas.
constexpr float kWindowScale = 1280.0f / 1920.0f;
constexpr std::uint32_t kBalanceDigits = 0xffe066;
constexpr std::uint32_t kTestAdTag = 0xf5b805;
// Of two signs' ink, what only one has: the same digit drawn again, or another digit.
constexpr double kSameSign = 0.1, kOtherSign = 0.5;
constexpr int kMostFrames = 60 * 60;   // a minute of the game for any one step, far more than each takes

WindowSession::Box onWindow(float x, float y, float width, float height) {
    return {static_cast<int>(x * kWindowScale), static_cast<int>(y * kWindowScale), static_cast<int>(width * kWindowScale),
            static_cast<int>(height * kWindowScale)};
}

// The balance's digits, right of its coin in the bar below the top-right banner.
const WindowSession::Box kBalance = onWindow(1640, 75, 245, 90);

// The "TEST AD" tag at the left end of a small banner.
WindowSession::Box testAdTag(qb::Ads::AdPosition position) {
    const qb::CanvasRect r = qb::AdScreens::bannerRect(position, qb::Ads::kStandardBanner);
    return onWindow(r.x + 4, r.y + 4, r.height * 2.4f, r.height - 8);
}

bool runs(const std::string& command) { return std::system(command.c_str()) == 0; }

class WindowInstallSessionTest : public ::testing::Test {
protected:
    std::filesystem::path picture(const std::string& name) const {
        const std::filesystem::path folder = std::filesystem::current_path() / "window-install";
        std::filesystem::create_directories(folder);
        return folder / (name + ".png");
    }
    TempDir scratch;
};

TEST_F(WindowInstallSessionTest, AFreshInstallPlaysFromItsRewardsThroughTheGarageAndRouteToLevelOnesCompletePanel) {
#if defined(__SANITIZE_ADDRESS__)
    // As for the other window sessions: the GL and bus libraries leak at exit under the address
    // sanitizer; the normal build plays this session.
    GTEST_SKIP() << "the window's system libraries leak under the address sanitizer";
#endif
    const std::filesystem::path prefix = scratch.path() / "prefix", player = scratch.path() / "player";
    std::filesystem::create_directories(player);
    ASSERT_TRUE(runs("cmake --install '" QB_BUILD_DIR "' --prefix '" + prefix.string() + "' >'" + (scratch.path() / "install.txt").string() + "' 2>&1"))
        << "cmake --install";
    const std::filesystem::path data = prefix / "share/quellbrook";
    const std::vector<LevelByKeys::Point> road = LevelByKeys::racingLine(1, data);
    ASSERT_GT(road.size(), 2u);
    const double videoSeconds = json::parse(std::ifstream(data / "settings.json"))["ads"]["closeSeconds"].get<double>();

    WindowSession window({}, player, {(prefix / "bin/quellbrook").string()});
    ASSERT_EQ(window.fault(), "");

    // The splash, the app-open test ad closed, the first-run reward collected.
    ASSERT_TRUE(window.awaitButton("Collect", kMostFrames)) << "at " << window.state().dump();
    ASSERT_TRUE(window.click("Collect"));
    ASSERT_TRUE(window.awaitButton("Store", kMostFrames));
    const std::filesystem::path menu = picture("menu");
    ASSERT_TRUE(window.screenshot(menu));
    const WindowSession::Signs first = WindowSession::signsIn(menu, kBalance, kBalanceDigits);
    ASSERT_EQ(first.count(), 3u) << "200 coins, read off " << menu;

    // A coin-store video watched to its end.
    ASSERT_TRUE(window.click("Store"));
    ASSERT_TRUE(window.awaitButton("Pack 200", kMostFrames));
    ASSERT_TRUE(window.click("Pack 200"));
    ASSERT_TRUE(window.awaitFrames([](const json& s) { return s["ads"] == json::array({"rewarded"}); }, "the video", 1, kMostFrames));
    window.frames(static_cast<int>(videoSeconds * 60) + 30);
    ASSERT_TRUE(window.screenshot(picture("video")));
    ASSERT_TRUE(window.closeAd());
    EXPECT_EQ(window.state()["ads"], json::array());
    ASSERT_TRUE(window.awaitButton("Close", kMostFrames));
    const std::filesystem::path store = picture("store");
    ASSERT_TRUE(window.screenshot(store));
    const WindowSession::Signs paid = WindowSession::signsIn(store, kBalance, kBalanceDigits);
    ASSERT_EQ(paid.count(), 3u) << "400 coins, read off " << store;
    EXPECT_GT(WindowSession::difference(first, 0, paid, 0), kOtherSign) << "the first digit went from 2 to 4 on " << store;
    for (std::size_t nought : {1u, 2u}) EXPECT_LT(WindowSession::difference(first, nought, paid, nought), kSameSign) << "the noughts stayed";

    // The garage, under its two test banners, the balance clear of them.
    ASSERT_TRUE(window.click("Close"));
    ASSERT_TRUE(window.awaitButton("Play", kMostFrames));
    ASSERT_TRUE(window.click("Play"));
    ASSERT_TRUE(window.awaitClosingAds([](const json& s) {
        return WindowSession::offers(s, "Select") && s["ads"] == json::array({"banner top-left", "banner top-right"});
    }, "the garage and its banners", kMostFrames));
    const std::filesystem::path garage = picture("garage");
    ASSERT_TRUE(window.screenshot(garage));
    for (auto position : {qb::Ads::AdPosition::TopLeft, qb::Ads::AdPosition::TopRight}) {
        EXPECT_GT(WindowSession::shareOf(garage, testAdTag(position), kTestAdTag), 0.5) << "a test banner on " << garage;
    }
    const WindowSession::Signs beside = WindowSession::signsIn(garage, kBalance, kBalanceDigits);
    ASSERT_EQ(beside.count(), 3u) << "the balance, whole, beside the banner on " << garage;
    for (std::size_t digit : {0u, 1u, 2u}) EXPECT_LT(WindowSession::difference(paid, digit, beside, digit), kSameSign) << "400 on " << garage;

    // The route: a difficulty, a place, a season, a time of day, the first crop and its first level.
    ASSERT_TRUE(window.click("Select"));
    for (const char* pick : {"Easy", "Hills", "Spring", "Morning", "Wheat", "Level 1"}) {
        SCOPED_TRACE(pick);
        ASSERT_TRUE(window.awaitButton(pick, kMostFrames)) << "at " << window.state().dump();
        ASSERT_TRUE(window.click(pick));
        ASSERT_TRUE(window.awaitButton("Next", kMostFrames)) << "at " << window.state().dump();
        ASSERT_TRUE(window.click("Next"));
        ASSERT_TRUE(window.awaitFrames([&](const json& s) { return !WindowSession::offers(s, pick); }, "the next panel", 1, kMostFrames));
    }

    // Level 1: walked to the tractor and driven to the finish, then its complete panel.
    ASSERT_TRUE(window.awaitButton("Walk", kMostFrames)) << "at " << window.state().dump();
    ASSERT_TRUE(LevelByKeys::start(window, 1)) << "at " << window.state().dump();
    ASSERT_TRUE(LevelByKeys::driveToTheFinish(window, road)) << "at " << window.state().dump();
    window.hold({});
    ASSERT_TRUE(window.awaitButton("Continue", kMostFrames));
    ASSERT_TRUE(window.click("Continue"));
    ASSERT_TRUE(window.awaitButton("Next", kMostFrames));
    const std::filesystem::path complete = picture("complete");
    ASSERT_TRUE(window.screenshot(complete));
    LevelByKeys::expectCompletePanelIn(complete, window.state());
    EXPECT_GT(WindowSession::shareOf(complete, testAdTag(qb::Ads::AdPosition::TopRight), kTestAdTag), 0.5) << "a test banner on " << complete;
    const json& events = window.state()["events"];
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelStart1"), 1) << events.dump();
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelComplete1"), 1) << events.dump();
    EXPECT_EQ(window.finish(), 0) << window.log();
}

} // namespace
