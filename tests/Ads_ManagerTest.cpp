// The ad manager against the ads SDK stand-in in manual mode: start-up and its requests, the
// guards, banners, the interstitial, the app-open ad, rewarded videos and their pay, the retry
// of failed loads, and a second manager.
#include "support/AdRequests.h"
#include "support/AdsFixture.h"

#include "game/menu/GUIManager.h"
#include "game/shell/PrefKeys.h"

#include "engine/PreferenceStore.h"

#include "platform/Application.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using qb::AdEventKind;
using qb::AdFormat;
using Position = qb::Ads::AdPosition;

namespace {

// The placements the manager holds a banner for. loadEverything() walks this list, so a placement
// left out would stay unloaded and its show calls would do nothing.
constexpr Position kAllPlacements[] = {Position::Top, Position::TopLeft, Position::TopRight, Position::Bottom, Position::BottomRight};

// The tests share one rhythm: start() brings up a manager, call() runs one of its operations,
// fire() queues an SDK event, frames() or run() delivers it, and calls() returns the SDK calls
// made since it was last asked. Because calls() empties what it returns, a bare call to it clears
// the ground for the next check.
class Ads_ManagerTest : public AdsFixture {
protected:
    // The manager in a scene of its own, as the splash scene holds it; its first frame runs.
    Ads_Manager& start(const qb::Json& fields = qb::Json::object(), bool online = true,
                       const qb::Json& settings = qb::Json::object(), std::filesystem::path dataDir = QB_SOURCE_DATA_DIR) {
        startWith(settings, std::move(dataDir));
        // Must be set before the scene loads: the manager's first frame reads the connection and
        // decides there whether to request ads.
        engine->app().online = online;
        // Tests that pass a bare {} for the fields hand over a JSON null, which is replaced by an
        // empty object so that the behaviour gets a proper set of fields.
        loadJson({{"scene", "Ads"},
                  {"objects", {{{"name", "Ads"}, {"behaviours", {{{"class", "Ads_Manager"}, {"fields", fields.is_null() ? qb::Json::object() : fields}}}}}}}});
        frames(1);
        return Ads_Manager::Instance.get();
    }
    // Ends the run, for a table that starts one per row.
    void stop() { engine.reset(); }
    // Runs an operation by name as a binding (or, for a private one, a delayed call) does.
    void call(std::string_view operation) {
        // The name is looked up in the class's table of operations and the result is dereferenced
        // unchecked, so it has to be a registered operation. Going through the table is also what
        // lets tests reach private ones.
        Ads_Manager& ads = Ads_Manager::Instance.get();
        engine->invoke(ads, *ads.classInfo().operation(operation));
    }
    // All the events are queued first and one frame delivers them, after which every format can be
    // shown.
    void loadEverything() {
        fire(AdFormat::AppOpen, AdEventKind::Loaded);
        for (Position at : kAllPlacements) fire(AdFormat::Banner, AdEventKind::Loaded, at);
        fire(AdFormat::Interstitial, AdEventKind::Loaded);
        fire(AdFormat::Rewarded, AdEventKind::Loaded);
        frames(1);
    }
    // A menu controller to pay through, published without its start-up.
    GUIManager& publishMenu() {
        // The behaviour is added and published by hand. Publishing is what lets the packs, and the
        // manager when it pays, find the menu through `GUIManager::instance`.
        auto id = engine->world().create("Menu");
        auto& menu = static_cast<GUIManager&>(engine->addBehaviour(id, "GUIManager"));
        GUIManager::instance.publish(&menu);
        return menu;
    }
    // Reads the stored balance rather than a label, so it also holds when there is no menu.
    int coins() { return engine->prefs().getInt(PrefKeys::coin_collect); }
    // Shows the loaded video and has the SDK report it earned, delivered with the next frame.
    void watchToTheReward() {
        // The video's condition must be set beforehand. On return the wait of 0.2 s has just begun
        // and the video is still up; a caller that needs another one has to fire Closed and then
        // Loaded.
        call("ShowFelmoRewardedVideoAd");
        ASSERT_THAT(calls(), Contains("rewarded.show"));
        fire(AdFormat::Rewarded, AdEventKind::Earned);
        frames(1);
    }
    // Counts whole lines that equal the text, over the entire run so far.
    int loggedTimes(std::string_view text) const {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; }));
    }
};

TEST_F(Ads_ManagerTest, StartingOnlineInitialisesOnceAndRequestsEveryFormatInOrder) {
    Ads_Manager& ads = start();
    EXPECT_EQ(calls(), kStartRequests);
    EXPECT_TRUE(ads.isAdInitialized);
    EXPECT_TRUE(ads.isInternet);
    // The flag stands for a rewarded request that is still to be made, so it goes down once the
    // request is out.
    EXPECT_FALSE(ads.reqRewardedAdVideo) << "its request went out";
    EXPECT_EQ(engine->app().sleepTimeout, qb::Application::kNeverSleep);
    EXPECT_TRUE(engine->world().get(ads.ownerId()).kept);

    loadEverything();
    // Each of these passes through the initialisation guard. Were the guard to start the SDK
    // again, the start requests would turn up among the four calls expected below.
    for (const char* operation : {"ShowSmallBrivoBannerTL", "ShowInterstitial", "ShowFelmoRewardedVideoAd", "HideSmallBrivoBannerTL"}) {
        call(operation);
    }
    run(5);
    EXPECT_THAT(calls(), ElementsAre("banner.show top-left", "interstitial.show", "rewarded.show", "banner.hide top-left"))
        << "no second initialisation";
}

// Each row starts offline, tries the operations that must stay quiet, then makes its own call
// twice. For ShowInterstitial the first call yields the start requests alone; once the ads have
// loaded, the second yields interstitial.show alone.
TEST_F(Ads_ManagerTest, StartingOfflineRequestsNothingUntilTheFirstGuardedCallOnline) {
    struct Row {
        const char* operation;
        bool online;
        const char* shows;
    };
    const std::vector<Row> rows{
        {"ShowSmallBrivoBannerTL", true, "banner.show top-left"},
        {"ShowLargeBrivoBannerBR", true, "banner.show bottom-right"},
        {"ShowInterstitial", true, "interstitial.show"},
        {"UserChoseToWatchAd", true, "rewarded.show"},
        {"ShowFelmoRewardedVideoAd", true, "rewarded.show"},
        // The store checks the connection itself, so the store's show starts the SDK offline too.
        {"ShowFelmoRewardedVideoAd", false, "rewarded.show"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.operation << (row.online ? " online" : " offline"));
        Ads_Manager& ads = start({}, false);
        EXPECT_FALSE(ads.isAdInitialized);
        EXPECT_FALSE(ads.isInternet);
        // ShowFelmoRewardedVideoAd is not in this list because it does not look at the connection:
        // it would start the SDK here and spoil the row. Hiding and destroying stop at a placement
        // that has not loaded.
        for (const char* offline : {"ShowSmallBrivoBannerTL", "ShowLargeBrivoBannerBR", "ShowInterstitial", "UserChoseToWatchAd",
                                    "HideSmallBrivoBannerTL", "HideLargeBrivoBannerBR", "ShowAdIfAvailable", "DestroySmallBannerTL"}) {
            call(offline);
        }
        run(10);
        EXPECT_THAT(calls(), IsEmpty()) << "offline, and before initialisation, nothing asks";
        EXPECT_FALSE(ads.isAdInitialized);

        // The last row leaves the connection off and still expects the start requests, which shows
        // that the guard itself does not ask for a connection.
        engine->app().online = row.online;
        call(row.operation);
        EXPECT_EQ(calls(), kStartRequests) << "requests everything and shows nothing";
        loadEverything();
        call(row.operation);
        EXPECT_THAT(calls(), ElementsAre(row.shows)) << "the same call shows once its ad has loaded";
        stop();
    }
}

TEST_F(Ads_ManagerTest, HidingTestsThePlacementFirstThenTheInitialisationGuard) {
    Ads_Manager& ads = start({}, false);
    ads.SmallBannerOnceLoadedTL = true;   // as no run can have it: loaded, yet not initialised
    // The loaded flag lets the call past the placement test, and the guard then starts the SDK and
    // answers false, so nothing is hidden. The second call finds the guard open and hides.
    call("HideSmallBrivoBannerTL");
    EXPECT_EQ(calls(), kStartRequests) << "the guard started initialisation, and hid nothing";
    EXPECT_FALSE(ads.isInternet) << "hiding asks nothing of the connection";
    call("HideSmallBrivoBannerTL");
    EXPECT_THAT(calls(), ElementsAre("banner.hide top-left"));
}

TEST_F(Ads_ManagerTest, CheckInitializationIsFalseOnceWhileItStartsTheSdkThenTrue) {
    Ads_Manager& ads = start({}, false);
    // A false answer means "not this time": the call has started the SDK, and the caller must drop
    // its work and leave it to a later call. That is why the first guarded show after an offline
    // start shows nothing.
    EXPECT_FALSE(ads.CheckInitialization());
    EXPECT_EQ(calls(), kStartRequests);
    EXPECT_TRUE(ads.CheckInitialization());
    EXPECT_TRUE(ads.CheckInitialization());
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(Ads_ManagerTest, ABannerShowsOnlyOnCallsMadeAfterItsFirstLoad) {
    Ads_Manager& ads = start();
    calls();
    // The show is not remembered. The load below only sets the flag, so a caller that wants the
    // banner has to ask again.
    call("ShowSmallBrivoBannerTL");
    call("HideSmallBrivoBannerTL");
    fire(AdFormat::Banner, AdEventKind::Loaded, Position::TopLeft);
    frames(1);
    EXPECT_TRUE(ads.SmallBannerOnceLoadedTL);
    run(5);
    EXPECT_THAT(calls(), IsEmpty()) << "nothing before the load, and nothing by itself after it";
    call("ShowSmallBrivoBannerTL");
    call("ShowSmallBrivoBannerTR");   // still loading
    EXPECT_THAT(calls(), ElementsAre("banner.show top-left"));

    // The connection goes after the banner has loaded. Showing tests it each time and hiding does
    // not, so a banner already on screen can still be taken away.
    engine->app().online = false;
    call("ShowSmallBrivoBannerTL");
    call("HideSmallBrivoBannerTL");
    EXPECT_THAT(calls(), ElementsAre("banner.hide top-left")) << "offline, only hiding acts";
}

// Only one placement gets its loaded event per pass, so an operation wired to another placement's
// flag or view would leave out a call or name the wrong placement.
TEST_F(Ads_ManagerTest, EachPlacementHasItsOwnViewSizeFlagAndOperations) {
    struct Row {
        Position at;
        const char *show, *hide, *destroy;
        qb::Ads::AdSize size;
        bool Ads_Manager::*flag;
    };
    const std::vector<Row> rows{
        {Position::Top, "ShowSmallBrivoBannerTop", "HideSmallBrivoBannerTop", "DestroySmallBanner", qb::Ads::kStandardBanner,
         &Ads_Manager::SmallBannerOnceLoaded},
        {Position::TopLeft, "ShowSmallBrivoBannerTL", "HideSmallBrivoBannerTL", "DestroySmallBannerTL", qb::Ads::kStandardBanner,
         &Ads_Manager::SmallBannerOnceLoadedTL},
        {Position::TopRight, "ShowSmallBrivoBannerTR", "HideSmallBrivoBannerTR", "DestroySmallBannerTR", qb::Ads::kStandardBanner,
         &Ads_Manager::SmallBannerOnceLoadedTR},
        {Position::Bottom, "ShowSmallBrivoBannerBottom", "HideSmallBrivoBannerBottom", nullptr, qb::Ads::kStandardBanner,
         &Ads_Manager::SmallBannerOnceLoadedBottom},
        {Position::BottomRight, "ShowLargeBrivoBannerBR", "HideLargeBrivoBannerBR", "DestroyLargeBannerRight", qb::Ads::kMediumRectangle,
         &Ads_Manager::LargeBannerOnceLoaded},
    };
    Ads_Manager& ads = start();
    calls();
    for (const Row& row : rows) {
        const std::string placement(qb::placementName(row.at));
        SCOPED_TRACE(placement);
        fire(AdFormat::Banner, AdEventKind::Loaded, row.at);
        frames(1);
        EXPECT_TRUE(ads.*row.flag);
        call(row.show);
        call(row.hide);
        // Expected calls are built in the order they are made: show, hide, and then, where there
        // is a destroy, that and one more show. The loaded flag outlives the destroy, which is why
        // the last show still goes out.
        std::vector<std::string> expected{"banner.show " + placement, "banner.hide " + placement};
        if (row.destroy) {
            call(row.destroy);
            call(row.show);   // goes to the destroyed view; nothing new is asked for
            expected.push_back("banner.destroy " + placement);
            expected.push_back("banner.show " + placement);
        }
        EXPECT_EQ(calls(), expected);
    }
    // Four of the five views have been destroyed by now, yet the manager still holds them. The
    // test for a held view makes every one of these requests a no-op.
    for (const char* request : {"RequestBannerTop", "RequestBannerTL", "RequestBannerTR", "RequestBannerBottom", "RequestLargeBannerRight"}) {
        call(request);
    }
    EXPECT_THAT(calls(), IsEmpty()) << "a placement holding a view is not requested again";
}

TEST_F(Ads_ManagerTest, TestModeUsesTheSampleIdentifiersForEveryRequestOfTheRun) {
    struct Row {
        const char* name;
        qb::Json fields, settings;
        const char* group;   // where the identifiers come from in the settings
    };
    // A value set in the scene wins, even when it is false and the settings say true. The settings
    // count only when the scene is silent, and with neither the regular identifiers are used.
    const std::vector<Row> rows{
        {"set in the scene", {{"enableTestMode", true}}, qb::Json::object(), "sample"},
        {"cleared in the scene", {{"enableTestMode", false}}, {{"ads", {{"testMode", true}}}}, ""},
        {"from the setting", qb::Json::object(), {{"ads", {{"testMode", true}}}}, "sample"},
        {"the build's default", qb::Json::object(), qb::Json::object(), ""},
    };
    // Parsed straight from the settings file in the source data directory, so the expected
    // identifiers follow that file and are not repeated here.
    const auto ids = qb::Json::parse(std::ifstream(std::filesystem::path(QB_SOURCE_DATA_DIR) / "settings.json"))["ads"];
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.fields, true, row.settings);
        // Every format's second request, after its first ad was used.
        loadEverything();
        call("ShowInterstitial");
        fire(AdFormat::Interstitial, AdEventKind::Closed);
        call("ShowFelmoRewardedVideoAd");
        fire(AdFormat::Rewarded, AdEventKind::Closed);
        call("ShowAdIfAvailable");
        fire(AdFormat::AppOpen, AdEventKind::Presented);
        fire(AdFormat::AppOpen, AdEventKind::Dismissed);
        frames(1);

        // An empty group name means the identifiers at the top of the `ads` section; otherwise
        // they come from the named subsection.
        const auto& group = *row.group ? ids[row.group] : ids;
        std::map<std::string, int> requests;
        for (const qb::AdCall& made : qb::adsStandIn().calls()) {
            if (made.unitId.empty()) continue;
            // The entry is the format and the action joined by a dot, so "banner.load" gives
            // "banner". The app-open format is spelled differently as a settings key and needs its
            // own mapping.
            const std::string format = made.entry.substr(0, made.entry.find('.'));
            const char* key = format == "appopen" ? "appOpen" : format.c_str();
            EXPECT_EQ(made.unitId, group[key].get<std::string>()) << made.entry;
            ++requests[format];
        }
        // The app-open ad makes one identified call per request and the others two, create and
        // load. Two requests give 2, 4 and 4; the five banners are requested once, which gives 5 x
        // 2 = 10.
        EXPECT_EQ(requests, (std::map<std::string, int>{{"appopen", 2}, {"banner", 10}, {"interstitial", 4}, {"rewarded", 4}}));
        stop();
    }
}

TEST_F(Ads_ManagerTest, OneLoadedInterstitialShowsOnceHoweverManyTransitionsAskForIt) {
    start();
    loadEverything();
    calls();
    call("ShowInterstitial");
    // The first show has used up the loaded ad, so this call passes the guards, writes its log
    // line and finds nothing to show. Transitions can therefore ask freely without stacking ads.
    call("ShowInterstitial");
    EXPECT_THAT(calls(), ElementsAre("interstitial.show"));
    EXPECT_EQ(loggedTimes("Interstitial asked for"), 2) << "the line is logged whenever both guards pass";

    // Closing is what brings the replacement. It is a new object, and it cannot be shown until its
    // own loaded event arrives.
    fire(AdFormat::Interstitial, AdEventKind::Closed);
    frames(1);
    EXPECT_THAT(calls(), ElementsAre("interstitial.create", "interstitial.load")) << "closed: a new one loads";
    call("ShowInterstitial");
    EXPECT_THAT(calls(), IsEmpty()) << "not loaded yet";
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    frames(1);
    call("ShowInterstitial");
    EXPECT_THAT(calls(), ElementsAre("interstitial.show"));
}

// Reward tests: a menu controller to pay through, 100 coins, and a loaded video.
class Ads_ManagerRewardTest : public Ads_ManagerTest {
protected:
    void SetUp() override {
        Ads_ManagerTest::SetUp();
        // start() has to come first, since it creates the world and the preferences that the next
        // steps use. The final calls() drops the start requests, so each test begins with an empty
        // journal.
        ads = &start();
        loadEverything();
        publishMenu();
        engine->prefs().setInt(PrefKeys::coin_collect, 100);
        calls();
    }
    Ads_Manager* ads = nullptr;
};

TEST_F(Ads_ManagerRewardTest, ThePacksSetWhatTheVideoPaysForAndAskForItOnlyOnline) {
    struct Row {
        void (GUIManager::*pack)();
        VideoCondition condition;
    };
    const std::vector<Row> rows{{&GUIManager::Store200Ad, VideoCondition::StoreReward200Coins},
                                {&GUIManager::Store500Ad, VideoCondition::StoreReward500Coins},
                                {&GUIManager::Store1000Ad, VideoCondition::StoreReward1000Coins}};
    engine->app().online = false;
    // Offline, a press leaves the condition alone as well. Otherwise a pack pressed without a
    // connection could decide what a later video pays for.
    for (const Row& row : rows) (GUIManager::instance.get().*row.pack)();
    EXPECT_EQ(ads->videoCondition, VideoCondition::none);
    EXPECT_THAT(calls(), IsEmpty());

    engine->app().online = true;
    GUIManager& menu = GUIManager::instance.get();
    menu.Store200Ad();
    EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward200Coins);
    EXPECT_THAT(calls(), ElementsAre("rewarded.show"));
    fire(AdFormat::Rewarded, AdEventKind::Closed);   // closed early; the next video is still loading
    frames(1);
    calls();
    // Online, the press sets the condition before it is known whether a video is ready, so each
    // press replaces the one before even though none of them shows anything.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.condition));
        (menu.*row.pack)();
        EXPECT_EQ(ads->videoCondition, row.condition);
    }
    EXPECT_THAT(calls(), IsEmpty()) << "no loaded video: the presses find none";
    EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward1000Coins) << "the last press holds";
}

// As in the window: the SDK runs by itself and the player closes the video.
TEST_F(Ads_ManagerRewardTest, AVideoThePlayerClosesEarlyPaysNothingAndOneWatchedThroughPays) {
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    qb::adsStandIn().setCloser(qb::AdsStandIn::Closer::Player);
    GUIManager& menu = GUIManager::instance.get();
    menu.Store500Ad();
    run(2);
    ASSERT_TRUE(qb::adsStandIn().closeByPlayer(AdFormat::Rewarded));
    // Longer than the 0.2 s between a reward and its pay, so a payment wrongly started by the
    // close would show in the balance.
    run(1);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward500Coins) << "a close does not touch what the next video pays for";
    EXPECT_THAT(calls(), ElementsAre("rewarded.show", "rewarded.create", "rewarded.load"));

    run(1);   // the next video has loaded
    menu.Store500Ad();
    // The reward comes about 5 s into the video and the pay 0.2 s later. At 5.1 s the balance is
    // still 100, and the next 0.2 s carry the run past the payment, to 600.
    run(5.1);
    EXPECT_EQ(coins(), 100) << "paid 0.2 s after the reward";
    run(0.2);
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(ads->videoCondition, VideoCondition::none);
    ASSERT_TRUE(qb::adsStandIn().closeByPlayer(AdFormat::Rewarded));
    run(0.1);
    EXPECT_EQ(coins(), 600);
    EXPECT_THAT(calls(), ElementsAre("rewarded.show", "rewarded.create", "rewarded.load"));
}

TEST_F(Ads_ManagerRewardTest, AnEarnedVideoPaysItsPackOnRealTimeAtAnyTimeScale) {
    // At scale 0 game time stands still, so a wait counted in game time would never end. Both
    // passes must pay at the same moment.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine->prefs().setInt(PrefKeys::coin_collect, 100);
        ads->videoCondition = VideoCondition::StoreReward500Coins;
        engine->setTimeScale(scale);
        watchToTheReward();   // the earned event arrives with this frame
        run(0.19);
        EXPECT_EQ(coins(), 100);
        EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward500Coins);
        run(0.01);
        EXPECT_EQ(coins(), 600) << "exactly 0.2 s of real time after the earned event";
        EXPECT_EQ(ads->videoCondition, VideoCondition::none);
        // Well past the wait, to catch a second payment from a delayed call that had been left
        // running.
        run(2);
        EXPECT_EQ(coins(), 600) << "paid once";

        // Closes the used video and loads another, so that the second pass starts with one ready
        // to show.
        fire(AdFormat::Rewarded, AdEventKind::Closed);
        frames(1);
        EXPECT_THAT(calls(), ElementsAre("rewarded.create", "rewarded.load"));
        fire(AdFormat::Rewarded, AdEventKind::Loaded);
        frames(1);
    }
}

TEST_F(Ads_ManagerRewardTest, TheDispatchPaysOnlyForAPackAndAlwaysClearsTheCondition) {
    struct Row {
        VideoCondition condition;
        int coins;
    };
    // Starting from 100 coins, the 200 pack gives 300 and the 1000 pack 1100. The other values,
    // including one outside the enumeration, must fall through without paying and still be
    // cleared.
    const std::vector<Row> rows{{VideoCondition::StoreReward200Coins, 300}, {VideoCondition::StoreReward1000Coins, 1100},
                                {VideoCondition::CharacterReward, 100}, {VideoCondition::none, 100},
                                {static_cast<VideoCondition>(77), 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.condition));
        engine->prefs().setInt(PrefKeys::coin_collect, 100);
        ads->videoCondition = row.condition;
        // Called directly, with no video and no wait, so only the choice of payment is tested.
        call("GetReward");
        EXPECT_EQ(coins(), row.coins);
        EXPECT_EQ(ads->videoCondition, VideoCondition::none);
    }
    for (const char* clears : {"GetReward_Failed", "Remove_No_Ad_Panel_arcade"}) {
        ads->videoCondition = VideoCondition::StoreReward200Coins;
        call(clears);
        EXPECT_EQ(ads->videoCondition, VideoCondition::none) << clears;
    }
    call("checkNo_AdWarnign");
    // The last row left 100 coins, so this also shows that the two clearing operations above paid
    // nothing.
    EXPECT_EQ(coins(), 100);
}

TEST_F(Ads_ManagerRewardTest, AVideoClosedBeforeItsRewardPaysNothingAndLoadsTheNext) {
    ads->videoCondition = VideoCondition::StoreReward500Coins;
    call("ShowFelmoRewardedVideoAd");
    fire(AdFormat::Rewarded, AdEventKind::Closed);
    frames(1);
    // Gives a delayed payment time to run, if the close had started one.
    run(1);
    EXPECT_EQ(coins(), 100);
    // Unlike a failed show, an early close keeps the condition, so the next video would still pay
    // for the same pack unless another is chosen.
    EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward500Coins);
    EXPECT_THAT(calls(), ElementsAre("rewarded.show", "rewarded.create", "rewarded.load"));
    EXPECT_FALSE(ads->reqRewardedAdVideo);
}

TEST_F(Ads_ManagerRewardTest, AFailedShowClearsTheConditionAndAsksForANewVideoAtOnce) {
    ads->videoCondition = VideoCondition::StoreReward200Coins;
    call("ShowFelmoRewardedVideoAd");
    // Only one frame passes before the calls are checked, so the replacement is not going through
    // the 2 s wait of a failed load.
    qb::adsStandIn().fire(AdFormat::Rewarded, {.kind = AdEventKind::FailedToShow, .error = {"Internal error"}});
    frames(1);
    EXPECT_EQ(ads->videoCondition, VideoCondition::none);
    EXPECT_THAT(calls(), ElementsAre("rewarded.show", "rewarded.create", "rewarded.load"));
    run(1);
    EXPECT_EQ(coins(), 100);
}

// The menu can go while its video plays (the scene changed): the coins are the player's all the same.
TEST_F(Ads_ManagerRewardTest, AnEarnedRewardWithNoMenuGoesToTheStoredBalanceAndClears) {
    // With no menu to pay through, the manager adds the coins to the stored balance itself, 100 +
    // 500 = 600. It notes the pack in an ordinary log line, since this is an expected case and not
    // an error.
    GUIManager::instance.clear();
    ads->videoCondition = VideoCondition::StoreReward500Coins;
    watchToTheReward();
    run(0.2);
    EXPECT_EQ(coins(), 600);
    EXPECT_THAT(logLines(qb::LogLevel::Info), Contains(HasSubstr("StoreReward500Coins")));
    EXPECT_THAT(logLines(qb::LogLevel::Error), IsEmpty());
    EXPECT_EQ(ads->videoCondition, VideoCondition::none);
}

TEST_F(Ads_ManagerRewardTest, AVideoPaysThePackItWasShownFor) {
    GUIManager& menu = GUIManager::instance.get();
    ads->videoCondition = VideoCondition::StoreReward200Coins;
    // The pack is fixed at the moment the video is shown. Later changes to the field have no
    // effect on the payment: 100 + 200 = 300, although the field says 1000 when the reward
    // arrives.
    call("ShowFelmoRewardedVideoAd");
    EXPECT_TRUE(ads->fullScreenAdShowing());
    menu.Store1000Ad();   // the store's pack pressed through the video
    EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward200Coins) << "the press does not get through";
    ads->videoCondition = VideoCondition::StoreReward1000Coins;   // nor does a change from anywhere else
    fire(AdFormat::Rewarded, AdEventKind::Earned);
    frames(1);
    run(0.2);
    EXPECT_EQ(coins(), 300);
    EXPECT_EQ(ads->videoCondition, VideoCondition::none);
    fire(AdFormat::Rewarded, AdEventKind::Closed);
    frames(1);
    // The state lasts until the SDK reports the close. Neither the reward nor its payment ends it.
    EXPECT_FALSE(ads->fullScreenAdShowing());
}

TEST_F(Ads_ManagerRewardTest, PacksCannotBePressedWhileAnInterstitialIsUp) {
    GUIManager& menu = GUIManager::instance.get();
    call("ShowInterstitial");
    // Already true right after the show call, with no further event from the SDK, so there is no
    // gap in which a press could slip through. The close makes the same press work again.
    EXPECT_TRUE(ads->fullScreenAdShowing());
    menu.Store500Ad();
    EXPECT_EQ(ads->videoCondition, VideoCondition::none);
    fire(AdFormat::Interstitial, AdEventKind::Closed);
    frames(1);
    menu.Store500Ad();
    EXPECT_EQ(ads->videoCondition, VideoCondition::StoreReward500Coins);
}

TEST_F(Ads_ManagerTest, RewardedFailuresAreLoggedWithTheirTextsAndGoNoFurther) {
    // The SDK refuses the identifier: the rewarded request fails, the others stand.
    Ads_Manager& ads = start({{"rewardedID", "not an identifier"}});
    // The rewarded create and load are the last two start requests, so cutting two from the end
    // leaves what the other formats should have done.
    EXPECT_EQ(calls(), std::vector<std::string>(kStartRequests.begin(), kStartRequests.end() - 2));
    EXPECT_THAT(logLines(qb::LogLevel::Error), ElementsAre("Request Rewardedmalformed ad-unit identifier 'not an identifier'"));
    EXPECT_TRUE(ads.isAdInitialized);
    // The flag is lowered only by a request that went out, so after the refusal it stays up.
    EXPECT_TRUE(ads.reqRewardedAdVideo) << "still due";

    // The two show operations report the same lack of a video differently: this one puts its own
    // words before the SDK's text, the other logs the text alone. The words and the text are
    // joined without a space, and the checks match them exactly.
    call("ShowFelmoRewardedVideoAd");
    call("UserChoseToWatchAd");
    EXPECT_THAT(logLines(qb::LogLevel::Error), ElementsAre("Request Rewardedmalformed ad-unit identifier 'not an identifier'",
                                                           "show rewarded adsno rewarded ad", "no rewarded ad"));
}

TEST_F(Ads_ManagerTest, AMalformedIdentifierTurnsOffItsOwnFormatOnly) {
    struct Row {
        const char* field;
        std::vector<std::string> missing;   // the calls its format would have made
    };
    // Lists what disappears from the start requests. The banner row includes a hide, because each
    // banner is hidden as part of its request. The app-open ad has no separate create.
    const std::vector<Row> rows{
        {"bannerSmallTR", {"banner.create top-right", "banner.load top-right", "banner.hide top-right"}},
        {"AppopenID", {"appopen.load"}},
        {"interstitialID", {"interstitial.create", "interstitial.load"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        Ads_Manager& ads = start({{row.field, "7301946582710364/402"}});
        std::vector<std::string> expected;
        // Keeps the order of the remaining start requests, so the comparison also shows that the
        // formats after the refused one still get their turn.
        std::copy_if(kStartRequests.begin(), kStartRequests.end(), std::back_inserter(expected),
                     [&](const std::string& call) { return std::find(row.missing.begin(), row.missing.end(), call) == row.missing.end(); });
        EXPECT_EQ(calls(), expected);
        EXPECT_THAT(logLines(qb::LogLevel::Error), ElementsAre(HasSubstr("malformed ad-unit identifier '7301946582710364/402'")));
        EXPECT_TRUE(ads.isAdInitialized);
        for (const char* operation : {"ShowSmallBrivoBannerTR", "ShowInterstitial", "ShowAdIfAvailable", "HideSmallBrivoBannerTR"})
            call(operation);
        // An operation on a format that is turned off must return quietly. An error at every show
        // would fill the log for the rest of the run.
        EXPECT_EQ(logLines(qb::LogLevel::Error).size(), 1u) << "logged once, at its request";
        stop();
    }
}

TEST_F(Ads_ManagerTest, TheAppOpenAdShowsWhenLoadedAndNotOnScreenAndIsReplacedAfterUse) {
    Ads_Manager& ads = start();
    calls();
    call("ShowAdIfAvailable");
    EXPECT_THAT(calls(), IsEmpty()) << "still loading";
    fire(AdFormat::AppOpen, AdEventKind::Loaded);
    frames(1);
    ASSERT_TRUE(ads.adAppOpen);

    call("ShowAppOpenAd");
    fire(AdFormat::AppOpen, AdEventKind::Presented);
    frames(1);
    // Set by the Presented event and not by the show call. From here until the dismissal further
    // shows are refused.
    EXPECT_TRUE(ads.isShowingAd);
    call("ShowAdIfAvailable");
    EXPECT_THAT(calls(), ElementsAre("appopen.show")) << "not again while it is on screen";

    fire(AdFormat::AppOpen, AdEventKind::Impression);
    // The value is 2^53 + 1, the first whole number a double cannot hold. Its exact digits in the
    // log line below show that it is carried as an integer all the way.
    qb::adsStandIn().fire(AdFormat::AppOpen, {.kind = AdEventKind::Paid, .value = {"USD", 9007199254740993}});
    fire(AdFormat::AppOpen, AdEventKind::Dismissed);
    frames(1);
    // The dismissal drops the ad and clears the showing flag together. An ad can be shown once, so
    // the load that follows is what makes the next show possible.
    EXPECT_FALSE(ads.adAppOpen);
    EXPECT_FALSE(ads.isShowingAd);
    EXPECT_THAT(calls(), ElementsAre("appopen.load"));
    EXPECT_THAT(logLines(qb::LogLevel::Info),
                ElementsAre("Displayed app open ad", "Recorded ad impression", "Received paid event. (currency: USD, value: 9007199254740993",
                            "Closed app open ad"));

    // A failed presentation drops the ad and loads another; a failed load just says why.
    fire(AdFormat::AppOpen, AdEventKind::Loaded);
    frames(1);
    call("ShowAdIfAvailable");
    // The ad never reached the screen, but it is treated as used: it is dropped and a new one is
    // requested in the same frame.
    qb::adsStandIn().fire(AdFormat::AppOpen, {.kind = AdEventKind::FailedToPresent, .error = {"Screen busy"}});
    frames(1);
    EXPECT_FALSE(ads.adAppOpen);
    EXPECT_THAT(calls(), ElementsAre("appopen.show", "appopen.load"));
    qb::adsStandIn().fire(AdFormat::AppOpen, {.kind = AdEventKind::LoadFailed, .error = {"No fill"}});
    frames(1);
    EXPECT_FALSE(ads.adAppOpen);
    EXPECT_TRUE(engine->log().contains(qb::LogLevel::Info, "Failed to present the ad (reason: Screen busy)"));
    EXPECT_TRUE(engine->log().contains(qb::LogLevel::Info, "Failed to load the ad. (reason: No fill)"));
}

// The app-state notifier is subscribed once per run, and the app-open ad's handlers once per ad.
TEST_F(Ads_ManagerTest, AReturnToTheForegroundAsksForTheAppOpenAdOnceAndItsEventsRunOnce) {
    start();
    // Holds for a start online, where two places could subscribe. With two listeners, one return
    // to the foreground would ask for the ad twice.
    EXPECT_EQ(qb::adsStandIn().appStateListeners(), 1u) << "the first frame and the initialisation subscribe once between them";
    fire(AdFormat::AppOpen, AdEventKind::Loaded);
    frames(1);
    calls();
    fire(AdFormat::AppState, AdEventKind::Background);
    fire(AdFormat::AppState, AdEventKind::Foreground);
    frames(1);
    EXPECT_THAT(calls(), ElementsAre("appopen.show"));

    // The showing flag is still down because Presented has not come, so a second show goes out for
    // the same ad. If each show attached the handlers again, the events below would be logged
    // twice and load two ads.
    call("ShowAdIfAvailable");   // the menu's first frame, before the SDK says it is on screen
    fire(AdFormat::AppOpen, AdEventKind::Presented);
    fire(AdFormat::AppOpen, AdEventKind::Dismissed);
    frames(1);
    EXPECT_EQ(loggedTimes("Displayed app open ad"), 1);
    EXPECT_EQ(loggedTimes("Closed app open ad"), 1);
    EXPECT_THAT(calls(), ElementsAre("appopen.show", "appopen.load")) << "one load after the dismissal";
}

TEST_F(Ads_ManagerTest, BeforeInitialisationAReturnToTheForegroundFindsNoAd) {
    start({}, false);
    // The subscription does not wait for the SDK to be initialised. A return to the foreground
    // then finds no ad and does not start the SDK either.
    EXPECT_EQ(qb::adsStandIn().appStateListeners(), 1u);
    fire(AdFormat::AppState, AdEventKind::Foreground);
    frames(1);
    EXPECT_THAT(calls(), IsEmpty());
}

// A failed load is tried again after 2, 4, 8 ... up to 64 s of real time, only online.
TEST_F(Ads_ManagerTest, AFailedLoadOfEveryFormatIsTriedAgainTwoSecondsLater) {
    struct Row {
        AdFormat format;
        std::optional<Position> at;
        std::vector<std::string> retry;
    };
    // A banner retries its load in the view it already has, while an interstitial or a rewarded
    // video is created anew. Only the banner rows name a placement, since the other formats have a
    // single ad.
    const std::vector<Row> rows{
        {AdFormat::Banner, Position::Top, {"banner.load top"}},
        {AdFormat::Banner, Position::TopLeft, {"banner.load top-left"}},
        {AdFormat::Banner, Position::TopRight, {"banner.load top-right"}},
        {AdFormat::Banner, Position::Bottom, {"banner.load bottom"}},
        {AdFormat::Banner, Position::BottomRight, {"banner.load bottom-right"}},
        {AdFormat::Interstitial, std::nullopt, {"interstitial.create", "interstitial.load"}},
        {AdFormat::Rewarded, std::nullopt, {"rewarded.create", "rewarded.load"}},
        {AdFormat::AppOpen, std::nullopt, {"appopen.load"}},
    };
    start();
    calls();
    engine->setTimeScale(0);   // the wait counts real time
    for (const Row& row : rows) {
        SCOPED_TRACE(row.retry.front());
        qb::adsStandIn().fire(row.format, {.kind = AdEventKind::LoadFailed, .error = {"No fill"}}, row.at);
        frames(1);
        // Nothing may happen at 1.9 s, and the last 0.1 s completes the 2 s. The frame that
        // delivered the failure does not count towards it.
        run(1.9);
        EXPECT_THAT(calls(), IsEmpty());
        run(0.1);
        EXPECT_EQ(calls(), row.retry);
    }
}

TEST_F(Ads_ManagerTest, RetriesWaitTwiceAsLongAfterEachFailureUpToAMinuteAndOnlyOnline) {
    start();
    calls();
    // Fails the load that is under way and measures how long the manager waits before trying
    // again, in steps of half a second. The loop's test empties the journal as it looks, so the
    // retry is already consumed on return and the next failure can be timed at once.
    auto failAndTime = [&] {
        fire(AdFormat::Interstitial, AdEventKind::LoadFailed);
        frames(1);
        double waited = 0;
        while (calls().empty()) {
            run(0.5);
            waited += 0.5;
        }
        return waited;
    };
    std::vector<double> waits;
    for (int i = 0; i < 7; ++i) waits.push_back(failAndTime());
    // The wait doubles from 2 s and reaches 64 s at the sixth failure; the seventh shows that it
    // stays there.
    EXPECT_THAT(waits, ElementsAre(2, 4, 8, 16, 32, 64, 64));

    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    frames(1);
    // The loaded ad has to be shown and closed before another load is under way that can fail.
    call("ShowInterstitial");
    fire(AdFormat::Interstitial, AdEventKind::Closed);
    frames(1);
    calls();
    EXPECT_EQ(failAndTime(), 2) << "a load that succeeded starts the count over";

    // The second failure in the new count, so its retry is due after 4 s. The 60 s offline go far
    // past that, and the overdue retry goes out in the first frame after the connection returns.
    fire(AdFormat::Interstitial, AdEventKind::LoadFailed);
    frames(1);
    engine->app().online = false;
    run(60);
    EXPECT_THAT(calls(), IsEmpty()) << "offline, the retry waits";
    engine->app().online = true;
    frames(1);
    EXPECT_THAT(calls(), ElementsAre("interstitial.create", "interstitial.load"));
}

TEST_F(Ads_ManagerTest, ASecondManagerRemovesItselfAtCreationAndTheFirstKeepsItsAds) {
    // Uses the test data directory, which holds the scene with the second manager that is loaded
    // below.
    Ads_Manager& first = start({}, true, qb::Json::object(), QB_TEST_DATA_DIR);
    loadEverything();
    calls();
    // Cleared so that the check below can see the second manager set it again; the first one did
    // so at its start.
    engine->app().sleepTimeout = 0;
    // The test scene holds another manager, in test mode.
    engine->requestLoad("AdsSecond");
    frames(1);
    EXPECT_EQ(engine->app().sleepTimeout, qb::Application::kNeverSleep) << "the second one keeps the screen awake too";
    // Gives the second manager's removal time to complete before the managers are counted.
    frames(2);
    EXPECT_EQ(engine->currentScene(), "AdsSecond");
    EXPECT_EQ(Ads_Manager::Instance.tryGet(), &first);
    int managers = 0;
    // Walks every root object, so the first manager, which is kept across the load, is counted
    // together with whatever the new scene left behind. The comparison adds 1 for each match.
    for (qb::ObjectId root : engine->world().roots()) {
        engine->forEachBehaviour(root, [&](qb::Behaviour& behaviour) { managers += behaviour.classInfo().name == "Ads_Manager"; });
    }
    EXPECT_EQ(managers, 1);
    EXPECT_THAT(calls(), IsEmpty()) << "the second one asked for nothing on its way out";
    EXPECT_EQ(qb::adsStandIn().appStateListeners(), 1u);
    EXPECT_TRUE(first.isAdInitialized);
    EXPECT_TRUE(first.interstitial.isLoaded());
    call("ShowInterstitial");
    EXPECT_THAT(calls(), ElementsAre("interstitial.show"));
    EXPECT_EQ(qb::adsStandIn().calls().front().unitId, first.AppopenID) << "and no sample identifiers";
}

} // namespace
