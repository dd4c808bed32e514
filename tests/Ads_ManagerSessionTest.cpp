// The ad manager of the real splash scene under the game binary and the driver: the calls
// journal of a launch online and offline, and of a player's way through the menu and a level,
// with the ads SDK's events fired by hand.
#include "support/AdRequests.h"
#include "support/GameSession.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The commands of one session; `add` and `ads` return where their answer will be.
class Session : public GameSession {
public:
    // Each answer holds only the calls made since the previous `ads` command, so a test that
    // ignores the returned index is using the command to drop what came before.
    std::size_t ads() { return add("ads"); }
    // The splash scene's first frame, past the first-run reward.
    void launch() {
        // The preference has to be in place before `start`, because the scene's first frame runs
        // right after it.
        add("prefs set PanelShown 1");
        add("start");
        add("frames 1");
    }
    // A fired event reaches the manager with the next frame, so the frame is part of the step;
    // without it, a following `ads` would miss the manager's reaction.
    void fire(const std::string& event) {
        add("ads fire " + event);
        add("frames 1");
    }
    // Loads the three banner placements that the menu and the levels use. The top and bottom ones
    // stay unloaded. One frame at the end delivers all six events together.
    void loadEveryFormat() {
        for (const char* event : {"appopen loaded", "banner loaded top-left", "banner loaded top-right", "banner loaded bottom-right",
                                  "interstitial loaded", "rewarded loaded"}) {
            add("ads fire " + std::string(event));
        }
        add("frames 1");
    }
    void toTheMenu() { add("run 8.1"); }
};

// A test first queues its whole script in a Session and keeps the indexes it gets back. Nothing
// happens until run() plays the script, so answers can be read only after it. Each test has its
// own fixture object and with it its own user directory.
class Ads_ManagerSessionTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this function and the test body goes on. calls() and answer()
    // look up with at(), which throws for a missing index instead of reading past the end.
    void run(Session& session) {
        session.run(userDir.path());
        answers = session.answers;
        ASSERT_EQ(session.status, 0) << session.log;
        // One answer per command is what makes an index from add() valid in `answers`. If a
        // command gave none, every later index would point at the wrong answer.
        ASSERT_EQ(answers.size(), session.size()) << session.log;
        for (std::size_t i = 0; i < answers.size(); ++i) ASSERT_EQ(answers[i]["ok"], true) << "answer " << i << ": " << answers[i];
    }
    // Keeps the order of the journal, so ElementsAre in the tests checks the sequence of calls as
    // well as their presence.
    std::vector<std::string> calls(std::size_t index) const { return answers.at(index)["calls"].get<std::vector<std::string>>(); }
    const json& answer(std::size_t index) const { return answers.at(index); }

    TempDir userDir;
    std::vector<json> answers;
};

TEST_F(Ads_ManagerSessionTest, ALaunchOnlineRequestsEveryFormatInOrderAndTheMenuShowsTheAppOpenAdOnce) {
    Session s;
    s.launch();
    const auto splash = s.ads();
    // Stays short of the menu's start. The menu asks for the app-open ad once, so the loaded
    // events must arrive before it does, or the show expected below would be missing.
    s.add("run 5");
    const auto quiet = s.ads();
    s.loadEveryFormat();
    s.toTheMenu();
    const auto menu = s.ads();
    s.fire("appopen presented");
    s.fire("appopen dismissed");
    const auto dismissed = s.ads();
    const auto log = s.add("log");
    s.add("load MainMenu");   // a later menu start of the run
    s.add("frames 2");
    const auto again = s.ads();
    // Read after the second scene load. A manager created anew by that load would not have this
    // flag set without repeating the start requests, which the read before it would have shown.
    const auto instance = s.add("field Ads_Manager.isAdInitialized");
    run(s);

    EXPECT_EQ(calls(splash), kStartRequests);
    EXPECT_THAT(calls(quiet), IsEmpty()) << "in manual mode nothing loads by itself";
    EXPECT_THAT(calls(menu), ElementsAre("appopen.show", "banner.hide bottom-right", "banner.hide top-left", "banner.hide top-right"));
    EXPECT_THAT(calls(dismissed), ElementsAre("appopen.load"));
    std::vector<std::string> texts;
    // The log carries lines from the whole launch, so the check is for a superset and ignores the
    // others.
    for (const json& line : answer(log)["lines"]) texts.push_back(line["text"]);
    EXPECT_THAT(texts, testing::IsSupersetOf({"Displayed app open ad", "Closed app open ad"}));
    EXPECT_THAT(calls(again), ElementsAre("banner.hide bottom-right", "banner.hide top-left", "banner.hide top-right"))
        << "the app-open ad is asked for once per run";
    EXPECT_EQ(answer(instance)["value"], true) << "the splash scene's manager is kept across loads";
}

TEST_F(Ads_ManagerSessionTest, ALaunchOfflineRequestsNothingUntilTheFirstBannerShowOnline) {
    Session s;
    // Goes before the launch because the manager looks at the connection in its first frame, and
    // that decides whether the requests go out.
    s.add("net off");
    s.launch();
    s.toTheMenu();
    const auto offline = s.ads();
    s.add("press MainPanel/Play");   // the garage's corner banners, offline
    s.add("press TractorPanel/Back");
    const auto stillNothing = s.ads();
    // Coming back online requests nothing by itself. The next show call finds the SDK not started,
    // starts it and returns without showing. The other corner's call then finds its banner still
    // loading.
    s.add("net on");
    s.add("press MainPanel/Play");
    const auto online = s.ads();
    s.add("press TractorPanel/Back");
    // Only one of the two corners gets its loaded event, so the same press that asks for both can
    // show just this one.
    s.fire("banner loaded top-left");
    s.add("press MainPanel/Play");
    const auto shown = s.ads();
    run(s);

    EXPECT_THAT(calls(offline), IsEmpty());
    EXPECT_THAT(calls(stillNothing), IsEmpty());
    EXPECT_EQ(calls(online), kStartRequests) << "the first show made online requests everything and shows nothing";
    EXPECT_THAT(calls(shown), ElementsAre("banner.show top-left")) << "the top-right banner has not loaded";
}

TEST_F(Ads_ManagerSessionTest, TheMenusPanelsAndRouteCallTheirAdsInOrder) {
    Session s;
    s.launch();
    s.loadEveryFormat();
    s.toTheMenu();
    // Drops the launch requests and the menu's first calls, so that the next read holds only what
    // the Settings press caused.
    s.ads();
    s.add("press MainPanel/Settings");
    const auto settings = s.ads();
    s.add("press SettingPanel/Close");
    const auto settingsClosed = s.ads();
    // Both presses fall under one read, which therefore sees the banner appear with the quit panel
    // and go again with Stay.
    s.add("press MainPanel/Quit");
    s.add("press quitPanel/Stay");
    const auto quit = s.ads();
    s.add("press MainPanel/Play");
    const auto garage = s.ads();
    s.add("press TractorPanel/Select");
    const auto selected = s.ads();
    s.fire("interstitial closed");
    const auto reloading = s.ads();
    // No loaded event has been fired since the interstitial was closed, so a show asked for on
    // these panels leaves no call.
    s.add("press DiffPanel/Next");
    s.add("press EnviPanel/Hills");
    s.add("press EnviPanel/Next");
    const auto environment = s.ads();
    s.fire("interstitial loaded");
    s.add("press SeasonPanel/Next");
    s.add("press TimePanel/Next");
    const auto time = s.ads();
    // Just past the 3 s after which the bottom-right banner is hidden again.
    s.add("run 3.05");
    const auto overlayGone = s.ads();
    // No read follows the close, so the create and load it causes come first in the `level`
    // answer, ahead of the show made when the level is chosen.
    s.fire("interstitial closed");
    s.fire("interstitial loaded");
    s.add("press ModePanel/Wheat");
    s.add("press ModePanel/Next");
    // A path with a space is quoted so that it stays one argument of the command.
    s.add("press \"WheatPanel/Level 1\"");
    s.add("press WheatPanel/Next");
    const auto level = s.ads();
    run(s);

    EXPECT_THAT(calls(settings), ElementsAre("banner.show bottom-right"));
    EXPECT_THAT(calls(settingsClosed), ElementsAre("banner.hide bottom-right"));
    EXPECT_THAT(calls(quit), ElementsAre("banner.show bottom-right", "banner.hide bottom-right"));
    EXPECT_THAT(calls(garage), ElementsAre("banner.show top-left", "banner.show top-right"));
    EXPECT_THAT(calls(selected), ElementsAre("interstitial.show"));
    EXPECT_THAT(calls(reloading), ElementsAre("interstitial.create", "interstitial.load"));
    EXPECT_THAT(calls(environment), IsEmpty()) << "the next interstitial has not loaded yet";
    EXPECT_THAT(calls(time), ElementsAre("interstitial.show", "banner.show bottom-right"));
    EXPECT_THAT(calls(overlayGone), ElementsAre("banner.hide bottom-right"));
    EXPECT_THAT(calls(level), ElementsAre("interstitial.create", "interstitial.load", "interstitial.show", "banner.show bottom-right"));
}

TEST_F(Ads_ManagerSessionTest, ALevelCallsItsAdsFromItsFirstFrameToTheNextLevel) {
    Session s;
    s.launch();
    s.loadEveryFormat();
    s.toTheMenu();
    s.ads();
    // Set before the scene loads, because the scene picks its level from it. The test ends with
    // the value at 5, one level on.
    s.add("prefs set levelNumber 4");   // a driving level, with a finish line
    s.add("load GamePlay");
    s.add("frames 1");
    const auto firstFrame = s.ads();
    s.add("press InstructionPanel/Card/Start");
    s.add("press HUD/PauseBtn");
    const auto paused = s.ads();
    s.add("press PausePanel/Card/Resume");
    const auto resumed = s.ads();
    s.add("contact enter Tractor \"Levels/Level 4/Course/Finish\"");
    s.add("run 5.1");   // the finish sequence, to the pre-complete panel
    const auto finished = s.ads();
    s.fire("interstitial closed");
    s.fire("interstitial loaded");
    // Throws away the create and load that the close caused, so `next` holds only what the two
    // panels ask for.
    s.ads();
    s.add("press PreCompletePanel/Card/Continue");
    // Two presses but one show: only one interstitial has loaded since the last was closed.
    s.add("press CompletePanel/Card/Next");
    const auto next = s.ads();
    s.add("run 5.5");
    s.add("frames 2");
    const auto nextLevel = s.ads();
    const auto level = s.add("prefs get levelNumber");
    run(s);

    EXPECT_THAT(calls(firstFrame), ElementsAre("banner.hide bottom-right", "banner.show top-left", "banner.show top-right"));
    EXPECT_THAT(calls(paused), ElementsAre("banner.show bottom-right"));
    EXPECT_THAT(calls(resumed), ElementsAre("banner.hide bottom-right"));
    EXPECT_THAT(calls(finished), ElementsAre("interstitial.show", "banner.show bottom-right"));
    EXPECT_THAT(calls(next), ElementsAre("interstitial.show"));
    // The bottom-right banner shown at the finish stays up through both panels and is hidden only
    // when the next level starts, with the same calls as the first level.
    EXPECT_THAT(calls(nextLevel), ElementsAre("banner.hide bottom-right", "banner.show top-left", "banner.show top-right"));
    EXPECT_EQ(answer(level)["value"], 5);
}

TEST_F(Ads_ManagerSessionTest, AStorePackIsPaidThroughAFiredEarnedReward) {
    Session s;
    s.launch();
    s.loadEveryFormat();
    s.toTheMenu();
    s.ads();
    // A known balance to count from: the 500 pack brings it to 600.
    s.add("prefs set coin_collect 100");
    s.add("press MainPanel/Store");
    s.add("net off");
    // Offline the press stops before the manager, so it neither asks for a video nor sets what one
    // would pay for.
    s.add("press \"StorePanel/Pack 200\"");
    const auto offline = s.ads();
    const auto offlineCondition = s.add("field Ads_Manager.videoCondition");
    s.add("net on");
    s.add("press \"StorePanel/Pack 500\"");
    const auto shown = s.ads();
    const auto condition = s.add("field Ads_Manager.videoCondition");
    s.add("press \"StorePanel/Pack 1000\"");   // no video loaded now: only the condition changes
    s.add("press \"StorePanel/Pack 500\"");
    const auto noVideo = s.ads();
    s.add("ads fire rewarded earned");
    // The earned event arrives with this frame and the wait for the pay starts here. After 0.18 s
    // the balance is still 100; the 0.02 s that follow complete 0.2 s and it becomes 600.
    s.add("frames 1");
    s.add("run 0.18");
    const auto before = s.add("prefs get coin_collect");
    s.add("run 0.02");
    const auto after = s.add("prefs get coin_collect");
    const auto shownCoins = s.add("get CoinBar/Coins");
    const auto cleared = s.add("field Ads_Manager.videoCondition");
    // The close comes after the pay. It adds no coins and only makes the manager create and load
    // the next video.
    s.fire("rewarded closed");
    const auto next = s.ads();
    run(s);

    EXPECT_THAT(calls(offline), IsEmpty());
    EXPECT_EQ(answer(offlineCondition)["value"], "none");
    EXPECT_THAT(calls(shown), ElementsAre("rewarded.show"));
    EXPECT_EQ(answer(condition)["value"], "StoreReward500Coins");
    EXPECT_THAT(calls(noVideo), IsEmpty());
    EXPECT_EQ(answer(before)["value"], 100);
    EXPECT_EQ(answer(after)["value"], 600) << "0.2 s of real time after the earned event";
    EXPECT_EQ(answer(shownCoins)["text"], "600");
    EXPECT_EQ(answer(cleared)["value"], "none");
    EXPECT_THAT(calls(next), ElementsAre("rewarded.create", "rewarded.load"));
}

} // namespace
