// The ads SDK stand-in: its journal, when and to whom it delivers, the events it refuses, what
// it does by itself in auto mode, and what dies with an ad or an engine.
#include "support/AdRequests.h"
#include "support/AdsFixture.h"

#include "platform/AdsSdk.h"
#include "platform/Failure.h"

#include <gmock/gmock.h>

#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qb::AdEventKind;
using qb::AdFormat;
namespace Ads = qb::Ads;

namespace {

class AdsSdkTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        startWith();
    }
    static Ads::AdRequest request() { return Ads::AdRequest::Builder().build(); }

    std::vector<std::string> heard;   // what the handlers were told, in order
    // The return type is deduced, so this has to stand above the members that call it. The text is
    // copied into the handler, which outlives the call.
    auto note(std::string what) {
        return [this, what] { heard.push_back(what); };
    }
    auto noteError(std::string what) {
        return [this, what](const Ads::AdError& error) { heard.push_back(what + ": " + error.message); };
    }
    // Returns a rewarded ad that is ready to show, with its handlers attached. The load is
    // completed by hand, so callers must be in manual mode. No handler listens for the load
    // itself, which leaves the heard list untouched.
    Ads::RewardedAd loadedRewarded() {
        auto ad = Ads::RewardedAd::create(kUnit);
        ad.onOpening(note("opening"));
        ad.onEarnedReward([this](const Ads::Reward& reward) { heard.push_back("earned " + reward.type); });
        ad.onClosed(note("closed"));
        ad.onFailedToShow(noteError("failed to show"));
        ad.load(request());
        fire(AdFormat::Rewarded, AdEventKind::Loaded);
        frames(1);
        return ad;
    }
};

TEST_F(AdsSdkTest, TheJournalNamesEveryCallInOrderWithItsIdentifier) {
    Ads::initialize([](const Ads::InitializationStatus&) {});
    auto banner = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::TopLeft);
    banner.load(request());
    banner.show();
    banner.hide();
    banner.destroy();
    auto large = Ads::BannerView::create(kUnit, Ads::kMediumRectangle, Ads::AdPosition::BottomRight);
    // The interstitial and the app-open ad get identifiers of their own, so the checks at the end
    // can tell whose identifier was recorded.
    auto interstitial = Ads::InterstitialAd::create("7301946582710364/8861530274");
    interstitial.load(request());
    interstitial.show();
    auto rewarded = Ads::RewardedAd::create(kUnit);
    rewarded.load(request());
    rewarded.show();
    auto pending = Ads::AppOpenAd::load("7301946582710364/5712093846", Ads::ScreenOrientation::LandscapeLeft, request(),
                                        [](Ads::AppOpenAd, const std::optional<Ads::AdError>&) {});
    // Subscribing adds no entry to the journal: the list below ends with the app-open load.
    auto listener = Ads::subscribeAppState([](Ads::AppState) {});

    // No load completes in this test, yet the shows are listed: the journal records what was asked
    // for, not what came of it.
    EXPECT_THAT(calls(), ElementsAre("sdk.initialize", "banner.create top-left", "banner.load top-left", "banner.show top-left",
                                     "banner.hide top-left", "banner.destroy top-left", "banner.create bottom-right",
                                     "interstitial.create", "interstitial.load", "interstitial.show", "rewarded.create",
                                     "rewarded.load", "rewarded.show", "appopen.load"));
    EXPECT_THAT(calls(), IsEmpty()) << "each call is reported once";
    const auto& all = qb::adsStandIn().calls();
    EXPECT_EQ(all.at(1).unitId, kUnit);
    EXPECT_EQ(all.at(8).unitId, "7301946582710364/8861530274");
    EXPECT_EQ(all.back().unitId, "7301946582710364/5712093846");
}

TEST_F(AdsSdkTest, ALongRunKeepsTheNewestCallsAndReportsEachOnce) {
    auto banner = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::Top);
    // Reads off the creation entry, so the counts below cover the hides and shows alone.
    calls();
    const std::size_t limit = qb::AdsStandIn::kJournalLimit;
    // One creation and limit - 10 hides make limit - 9 entries. The 20 shows that follow would
    // bring it to limit + 11, so the journal has to drop old entries.
    for (std::size_t i = 0; i < limit - 10; ++i) banner.hide();
    EXPECT_EQ(calls().size(), limit - 10);
    for (int i = 0; i < 20; ++i) banner.show();
    EXPECT_LE(qb::adsStandIn().calls().size(), limit);
    EXPECT_EQ(qb::adsStandIn().calls().back().entry, "banner.show top");
    // The trim removes entries from the front, so the mark of what was already reported must move
    // with it. If it did not, some of the 20 shows would be skipped.
    EXPECT_EQ(calls(), std::vector<std::string>(20, "banner.show top")) << "the new calls, none lost to the trim";
}

TEST_F(AdsSdkTest, MalformedIdentifiersAreRefusedAndNothingIsMade) {
    // The accepted form is 16 digits, a slash and 10 digits. The entries break it by leaving out a
    // part, using letters, giving 9 or 11 digits after the slash, or adding a trailing space.
    for (const char* bad : {"", "7301946582710364", "/4028716395", "ab/4028716395", "7301946582710364/402871639",
                            "7301946582710364/40287163950", "7301946582710364/40287x6395", "7301946582710364/4028716395 "}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Ads::BannerView::create(bad, Ads::kStandardBanner, Ads::AdPosition::Top), qb::Failure);
        EXPECT_THROW(Ads::InterstitialAd::create(bad), qb::Failure);
        EXPECT_THROW(Ads::RewardedAd::create(bad), qb::Failure);
        EXPECT_THROW((void)Ads::AppOpenAd::load(bad, Ads::ScreenOrientation::LandscapeLeft, request(), {}), qb::Failure);
    }
    // The refusal comes before anything is journalled, so a failed creation leaves no trace.
    EXPECT_THAT(calls(), IsEmpty());
    // A default-made handle refers to no ad and fails with a different exception from a bad
    // identifier.
    EXPECT_THROW(Ads::RewardedAd().show(), qb::MissingReference) << "a handle that is none";
}

TEST_F(AdsSdkTest, EventsArriveAtTheNextFrameNeverInsideTheCallThatCausedThem) {
    auto banner = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::Top);
    banner.onLoaded(note("loaded once"));
    // A second registration adds to the first and does not replace it.
    banner.onLoaded(note("loaded twice"));
    banner.onLoadFailed(noteError("failed"));
    banner.load(request());
    fire(AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::Top);
    // The event has been accepted, but neither the load nor the fire ran a handler.
    EXPECT_THAT(heard, IsEmpty());
    frames(1);
    EXPECT_THAT(heard, ElementsAre("loaded once", "loaded twice")) << "every handler, in the order registered";
    frames(3);
    EXPECT_EQ(heard.size(), 2u) << "delivered once";

    // What a handler causes waits for the frame after.
    heard.clear();
    // Automatic mode produces the opening by itself once the ad is shown from inside the handler.
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    auto rewarded = Ads::RewardedAd::create(kUnit);
    rewarded.onLoaded([&] {
        heard.push_back("loaded");
        // Called while events are being delivered. The opening it causes must not join the batch
        // under way, or a chain of handlers could run on within one frame.
        rewarded.show();
    });
    rewarded.onOpening(note("opening"));
    rewarded.load(request());
    while (heard.empty()) frames(1);
    // The loop above stops at the first frame that delivers something, and the opening is not yet
    // there.
    EXPECT_THAT(heard, ElementsAre("loaded"));
    frames(1);
    EXPECT_THAT(heard, ElementsAre("loaded", "opening"));
}

TEST_F(AdsSdkTest, AFiredEventThatCannotHappenIsRefusedAndChangesNothing) {
    // A position is given for banners alone, which are told apart by where they sit. The other
    // formats leave it empty.
    struct Row {
        AdFormat format;
        AdEventKind kind;
        std::optional<Ads::AdPosition> at;
        const char* error;
    };
    // The ads are put in different states, so that each row meets a different reason: this one was
    // never loaded, the next was destroyed while loading, and the interstitial is neither loading
    // nor shown.
    auto top = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::Top);   // created, never loaded
    auto gone = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::Bottom);
    gone.load(request());
    gone.destroy();
    auto interstitial = Ads::InterstitialAd::create(kUnit);
    interstitial.onLoaded(note("interstitial loaded"));
    const std::vector<Row> rows{
        {AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::Top, "the top banner is not loading"},
        {AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::TopRight, "no top-right banner has been created"},
        {AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::Bottom, "the bottom banner was destroyed"},
        {AdFormat::Interstitial, AdEventKind::Loaded, std::nullopt, "the interstitial is not loading"},
        {AdFormat::Interstitial, AdEventKind::Closed, std::nullopt, "the interstitial is not on screen"},
        {AdFormat::Rewarded, AdEventKind::Earned, std::nullopt, "no rewarded ad has been created"},
        {AdFormat::AppOpen, AdEventKind::Loaded, std::nullopt, "no app-open ad is loading"},
        {AdFormat::AppOpen, AdEventKind::Presented, std::nullopt, "no app-open ad has been loaded"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        try {
            fire(row.format, row.kind, row.at);
            // Reached when the event was let through. The failure is recorded and the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const qb::AdEventRefused& refused) {
            // The whole message is compared, as it has to name the ad and its state.
            EXPECT_EQ(std::string(refused.what()), row.error);
        }
    }
    frames(1);
    EXPECT_THAT(heard, IsEmpty());
    // The refused Loaded event must not have marked the ad as loaded.
    EXPECT_FALSE(interstitial.isLoaded());

    interstitial.load(request());
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    // Refused although the first event has not been delivered yet: the ad counts as loaded from
    // the moment of the fire.
    EXPECT_THROW(fire(AdFormat::Interstitial, AdEventKind::Loaded), qb::AdEventRefused) << "it has loaded already";
    frames(1);
    EXPECT_THAT(heard, ElementsAre("interstitial loaded"));
}

TEST_F(AdsSdkTest, AShownVideoCanEarnOnceAndCloseOnceThenIsUsedUp) {
    auto ad = loadedRewarded();
    ASSERT_TRUE(ad.isLoaded());
    EXPECT_THROW(fire(AdFormat::Rewarded, AdEventKind::Earned), qb::AdEventRefused) << "not shown yet";
    ad.show();
    // Showing uses the video up immediately, before any frame runs or any event is fired.
    EXPECT_FALSE(ad.isLoaded()) << "a shown video is used";
    fire(AdFormat::Rewarded, AdEventKind::Earned);
    EXPECT_THROW(fire(AdFormat::Rewarded, AdEventKind::Earned), qb::AdEventRefused);
    fire(AdFormat::Rewarded, AdEventKind::Closed);
    EXPECT_THROW(fire(AdFormat::Rewarded, AdEventKind::Closed), qb::AdEventRefused);
    // Once closed, the showing is over, so a failure to show can no longer be reported for it.
    EXPECT_THROW(fireError(AdFormat::Rewarded, AdEventKind::FailedToShow, "late"), qb::AdEventRefused);
    frames(1);
    // The refused repeats left nothing in the queue. No opening is heard because manual mode sends
    // just what is fired, and none was.
    EXPECT_THAT(heard, ElementsAre("earned ", "closed"));
}

TEST_F(AdsSdkTest, AppOpenLoadsCompleteOldestFirstAndHandTheAdOrTheError) {
    std::vector<Ads::AppOpenAd> loaded;
    // Serves both loads. The error is set on failure and the ad on success, so a load adds one
    // word to the list either way.
    auto done = [&](Ads::AppOpenAd ad, const std::optional<Ads::AdError>& error) {
        heard.push_back(error ? "error: " + error->message : "ad");
        if (ad) loaded.push_back(ad);
    };
    auto first = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(), done);
    auto second = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(), done);
    // Two loads are pending and the event names neither. The failure goes to the first one made
    // and the success after it to the second.
    fireError(AdFormat::AppOpen, AdEventKind::LoadFailed, "no fill");
    fire(AdFormat::AppOpen, AdEventKind::Loaded);
    // Both loads have been answered, so there is none left to complete.
    EXPECT_THROW(fire(AdFormat::AppOpen, AdEventKind::Loaded), qb::AdEventRefused);
    frames(1);
    ASSERT_THAT(heard, ElementsAre("error: no fill", "ad"));
    ASSERT_EQ(loaded.size(), 1u);

    heard.clear();
    Ads::AppOpenAd ad = loaded.front();
    // The handlers are attached after the load, since the ad does not exist before its callback
    // hands it over.
    ad.onPresented(note("presented"));
    ad.onImpression(note("impression"));
    ad.onPaid([this](const Ads::AdValue& value) { heard.push_back("paid " + value.currencyCode + " " + std::to_string(value.value)); });
    ad.onDismissed(note("dismissed"));
    EXPECT_THROW(fire(AdFormat::AppOpen, AdEventKind::Presented), qb::AdEventRefused) << "not shown yet";
    ad.show();
    // Showing is not enough for a dismissal. The ad must have been presented first.
    EXPECT_THROW(fire(AdFormat::AppOpen, AdEventKind::Dismissed), qb::AdEventRefused) << "not on screen yet";
    fire(AdFormat::AppOpen, AdEventKind::Presented);
    fire(AdFormat::AppOpen, AdEventKind::Impression);
    qb::adsStandIn().fire(AdFormat::AppOpen, {.kind = AdEventKind::Paid, .value = {"EUR", 1234567890123}});
    fire(AdFormat::AppOpen, AdEventKind::Dismissed);
    frames(1);
    EXPECT_THAT(heard, ElementsAre("presented", "impression", "paid EUR 1234567890123", "dismissed"));
}

TEST_F(AdsSdkTest, NothingReachesTheHandlersOfAnAdTheGameHasDropped) {
    // Each handler below holds a share of this counter, so its lifetime tells whether a handler is
    // still stored somewhere.
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    {
        // Everything in this block is queued for delivery and then dropped before a frame runs, so
        // the events outlive the ads they are meant for.
        auto interstitial = Ads::InterstitialAd::create(kUnit);
        interstitial.onLoaded([alive] { ++*alive; });
        interstitial.load(request());
        fire(AdFormat::Interstitial, AdEventKind::Loaded);
        auto pending = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                            [alive](Ads::AppOpenAd, const std::optional<Ads::AdError>&) { ++*alive; });
        fire(AdFormat::AppOpen, AdEventKind::Loaded);
        auto listener = Ads::subscribeAppState([alive](Ads::AppState) { ++*alive; });
        EXPECT_EQ(qb::adsStandIn().appStateListeners(), 1u);
        fire(AdFormat::AppState, AdEventKind::Foreground);
    }
    // Gives up the test's own share. If the counter is gone now, no queued event is holding a
    // handler either.
    alive.reset();
    EXPECT_TRUE(watch.expired()) << "the SDK keeps no handler of a dropped ad";
    EXPECT_EQ(qb::adsStandIn().appStateListeners(), 0u);
    frames(2);   // and delivers nothing (the sanitizers would see a handler of a dropped ad run)
}

TEST_F(AdsSdkTest, AHandlerMayDropTheLastHandleToItsOwnAd) {
    // Held through a pointer so that the handler can destroy the ad while the ad's own event is
    // being delivered.
    auto interstitial = std::make_unique<Ads::InterstitialAd>(Ads::InterstitialAd::create(kUnit));
    interstitial->onLoaded([&] { interstitial.reset(); });
    // Delivery must not depend on the ad still existing: the first handler has just destroyed it,
    // and this one comes after.
    interstitial->onLoaded(note("second handler still runs"));
    interstitial->load(request());
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    frames(1);
    EXPECT_EQ(interstitial, nullptr);
    EXPECT_THAT(heard, ElementsAre("second handler still runs"));
}

TEST_F(AdsSdkTest, ManualModeDeliversOnlyWhatIsFired) {
    Ads::initialize([this](const Ads::InitializationStatus&) { heard.push_back("initialised"); });
    auto ad = Ads::InterstitialAd::create(kUnit);
    ad.onLoaded(note("loaded"));
    ad.load(request());
    auto listener = Ads::subscribeAppState([this](Ads::AppState) { heard.push_back("app state"); });
    // Losing focus is what would tell the listener in automatic mode. In manual mode it is not
    // passed on.
    engine->setFocus(false);
    run(30);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(ad.isLoaded());
}

class AdsSdkAutoTest : public AdsSdkTest {
protected:
    // Calls the grandparent's setup and skips the parent's, which would start an engine without
    // these settings.
    void SetUp() override {
        AdsFixture::SetUp();
        startWith({{"ads", {{"loadSeconds", 1.0}, {"closeSeconds", 4.0}, {"fillRate", 0.5}, {"loadError", "Nothing to show"}}}});
        qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    }
};

// The fill rate is applied by counting and not by chance. At 0.5 the loads alternate, starting
// with a failure, so loads 0 and 2 fail while 1 and 3 succeed on each run.
TEST_F(AdsSdkAutoTest, LoadsCompleteAfterTheSetTimeAndFillAtTheSetRate) {
    std::vector<Ads::InterstitialAd> ads;
    for (int i = 0; i < 4; ++i) {
        ads.push_back(Ads::InterstitialAd::create(kUnit));
        ads.back().onLoaded(note("loaded " + std::to_string(i)));
        ads.back().onLoadFailed(noteError("failed " + std::to_string(i)));
        ads.back().load(request());
    }
    // Stops just short of the 1 second load time. The next step brings the total to 1.05.
    run(0.95);
    EXPECT_THAT(heard, IsEmpty());
    run(0.1);
    EXPECT_THAT(heard, ElementsAre("failed 0: Nothing to show", "loaded 1", "failed 2: Nothing to show", "loaded 3"));
    EXPECT_TRUE(ads[1].isLoaded());
    EXPECT_FALSE(ads[0].isLoaded());
}

TEST_F(AdsSdkAutoTest, AShownVideoOpensEarnsItsRewardAndClosesByItselfOnRealTime) {
    // The first automatic load would fail at this fill rate, so the ad is loaded by hand before
    // the clock takes over.
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    auto ad = loadedRewarded();
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    // Game time stands still from here on. If the video ran on it, the reward and the close below
    // would never come.
    engine->setTimeScale(0);   // a video plays on real time
    ad.show();
    frames(1);
    EXPECT_THAT(heard, ElementsAre("opening"));
    // Together with the frame above this stays under the 4 seconds, and the 0.2 that follows
    // crosses them.
    run(3.9);
    EXPECT_EQ(heard.size(), 1u);
    run(0.2);
    // The reward comes before the close, so a game may settle it by the time it hears the ad has
    // closed.
    EXPECT_THAT(heard, ElementsAre("opening", "earned Reward", "closed"));

    heard.clear();
    // The same ad is shown a second time without a new load.
    ad.show();   // used up: the SDK says so
    frames(1);
    EXPECT_THAT(heard, ElementsAre("failed to show: The ad is not ready."));
}

TEST_F(AdsSdkAutoTest, AnAppOpenAdPresentsAtOnceAndIsDismissedLater) {
    Ads::AppOpenAd ad;
    auto pending = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                        [&](Ads::AppOpenAd loaded, const std::optional<Ads::AdError>&) { ad = loaded; });
    run(1.1);   // the first load of a 0.5 fill rate fails
    ASSERT_FALSE(ad);
    // The same variable takes over the new load. The old one has already reported its failure and
    // is no longer needed.
    pending = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                   [&](Ads::AppOpenAd loaded, const std::optional<Ads::AdError>&) { ad = loaded; });
    run(1.1);
    ASSERT_TRUE(ad);
    ad.onPresented(note("presented"));
    ad.onImpression(note("impression"));
    ad.onPaid([this](const Ads::AdValue&) { heard.push_back("paid"); });
    ad.onDismissed(note("dismissed"));
    ad.show();
    frames(1);
    // Presented, impression and paid arrive together in the first frame after the show, in that
    // order.
    EXPECT_THAT(heard, ElementsAre("presented", "impression", "paid"));
    // Past the 4 second closing time, so the dismissal has come as well.
    run(4.1);
    EXPECT_THAT(heard, ElementsAre("presented", "impression", "paid", "dismissed"));
}

TEST_F(AdsSdkAutoTest, FocusChangesReachTheAppStateListenersAndInitialisationReports) {
    std::vector<Ads::AppState> states;
    auto listener = Ads::subscribeAppState([&](Ads::AppState state) { states.push_back(state); });
    Ads::initialize([this](const Ads::InitializationStatus& status) { heard.push_back(status.complete ? "complete" : "not"); });
    engine->setFocus(false);
    // A focus change is queued like any other event and does not call the listener directly.
    EXPECT_THAT(states, IsEmpty());
    frames(1);
    engine->setFocus(true);
    frames(1);
    EXPECT_THAT(states, ElementsAre(Ads::AppState::Background, Ads::AppState::Foreground));
    EXPECT_THAT(heard, ElementsAre("complete"));
    // Initialisation reports once, so more frames must not bring it again.
    frames(5);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdsSdkAutoTest, SwitchingModesMidRunFinishesOrHoldsWhatIsUnderWay) {
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    auto ad = Ads::InterstitialAd::create(kUnit);
    ad.onLoaded(note("loaded"));
    ad.load(request());
    // Five times the load time, to show that the clock does not complete a load in manual mode.
    run(5);
    EXPECT_THAT(heard, IsEmpty());
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    run(1.1);
    EXPECT_THAT(heard, IsEmpty()) << "its first load fails at a 0.5 fill rate";
    // The heard list cannot show the failure, as no handler is registered for it. The ad's own
    // state does.
    EXPECT_EQ(ad.isLoaded(), false);
    // Asked for in automatic mode, where it would have been the second load and so succeeded, but
    // the mode changes before any time passes.
    ad.load(request());
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    run(5);
    EXPECT_THAT(heard, IsEmpty()) << "back in manual, the load waits to be fired";
    // The held load is still pending and can be completed by hand.
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    frames(1);
    EXPECT_THAT(heard, ElementsAre("loaded"));
}

// What a player would see, as the window draws it and the driver's `ads screen` answers.
std::vector<std::string> onScreen() {
    std::vector<std::string> names;
    for (const qb::OnScreenAd& ad : qb::adsStandIn().onScreen()) names.push_back(qb::screenName(ad));
    return names;
}

TEST_F(AdsSdkTest, TheScreenShowsLoadedBannersUntilHiddenAndAFullScreenAdWhileItIsUp) {
    auto banner = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::TopLeft);
    auto large = Ads::BannerView::create(kUnit, Ads::kMediumRectangle, Ads::AdPosition::BottomRight);
    banner.load(request());
    large.load(request());
    EXPECT_THAT(onScreen(), IsEmpty()) << "nothing to show before a load";
    // No frame runs between the events and the checks here: the screen follows an ad's state, not
    // the delivery to its handlers.
    fire(AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::TopLeft);
    fire(AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::BottomRight);
    EXPECT_THAT(onScreen(), ElementsAre("banner top-left", "banner bottom-right")) << "a view shows once loaded";
    EXPECT_EQ(qb::adsStandIn().onScreen().back().size, Ads::kMediumRectangle);
    large.hide();
    EXPECT_THAT(onScreen(), ElementsAre("banner top-left"));
    // A hidden banner keeps its loaded ad, so showing it again needs no new load.
    large.show();
    banner.destroy();
    EXPECT_THAT(onScreen(), ElementsAre("banner bottom-right"));

    auto interstitial = Ads::InterstitialAd::create(kUnit);
    interstitial.load(request());
    interstitial.show();
    EXPECT_THAT(onScreen(), ElementsAre("banner bottom-right")) << "a show before the load shows nothing";
    // The earlier show is not remembered. Loading now does not bring the ad up, and it has to be
    // shown again.
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    interstitial.show();
    EXPECT_THAT(onScreen(), ElementsAre("banner bottom-right", "interstitial")) << "banners first, the full-screen ad over them";
    fire(AdFormat::Interstitial, AdEventKind::Closed);
    EXPECT_THAT(onScreen(), ElementsAre("banner bottom-right"));

    Ads::AppOpenAd appOpen;
    auto pending = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                        [&](Ads::AppOpenAd loaded, const std::optional<Ads::AdError>&) { appOpen = loaded; });
    fire(AdFormat::AppOpen, AdEventKind::Loaded);
    // The ad is handed over by the load's callback, so the handle stays empty until a frame
    // delivers it.
    frames(1);
    appOpen.show();
    EXPECT_THAT(onScreen(), ElementsAre("banner bottom-right")) << "an app-open ad is up once presented";
    fire(AdFormat::AppOpen, AdEventKind::Presented);
    EXPECT_THAT(onScreen(), ElementsAre("banner bottom-right", "appopen"));
}

// In the window the player closes full-screen ads; the game hears the SDK's own events, in
// the SDK's order, a frame later.
class AdsSdkPlayerTest : public AdsSdkAutoTest {
protected:
    void SetUp() override {
        AdsSdkAutoTest::SetUp();
        // Loading and playing still go by the clock, but a shown ad now waits for the player to
        // close it.
        qb::adsStandIn().setCloser(qb::AdsStandIn::Closer::Player);
    }
    // Fails if no ad of this format is up to be closed. The frame then delivers the closing event,
    // so callers can check the heard list straight away.
    void closeAndHear(AdFormat format) {
        ASSERT_TRUE(qb::adsStandIn().closeByPlayer(format));
        frames(1);
    }
};

TEST_F(AdsSdkPlayerTest, ARewardedVideoClosedEarlyEarnsNothingAndOneWatchedThroughEarnsOnce) {
    // Loaded by hand, because the first automatic load would fail at this fixture's fill rate.
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    auto ad = loadedRewarded();
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    ad.show();
    frames(1);
    run(3);
    ASSERT_THAT(onScreen(), ElementsAre("rewarded"));
    // The countdown to the reward is 4 - 3 = 1 second, and the tolerance covers the extra frame. A
    // missing countdown becomes -1 and fails the check.
    EXPECT_NEAR(qb::adsStandIn().onScreen().front().rewardIn.value_or(-1), 1, 0.05) << "4 s of video, 3 s watched";
    closeAndHear(AdFormat::Rewarded);
    EXPECT_THAT(heard, ElementsAre("opening", "closed")) << "no reward for a video closed early";
    EXPECT_THAT(onScreen(), IsEmpty());
    // Goes past the 4 second mark, where the reward would have come had the early close not
    // cancelled it.
    run(5);
    EXPECT_THAT(heard, ElementsAre("opening", "closed")) << "nothing comes later either";
    EXPECT_FALSE(qb::adsStandIn().closeByPlayer(AdFormat::Rewarded)) << "nothing left to close";

    heard.clear();
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    auto next = loadedRewarded();
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    // The second video plays with game time stopped, so its reward has to come by real time.
    engine->setTimeScale(0);   // a video plays on real time
    next.show();
    run(4.1);
    EXPECT_THAT(heard, ElementsAre("opening", "earned Reward")) << "the reward comes as the video ends";
    // The countdown stops at zero when the reward is earned. It neither goes negative nor
    // disappears while the ad is up.
    EXPECT_EQ(qb::adsStandIn().onScreen().front().rewardIn, 0.0);
    // Much longer than the 4 seconds after which the ad would close by itself without a player.
    run(20);
    EXPECT_THAT(onScreen(), ElementsAre("rewarded")) << "it stays until the player closes it";
    closeAndHear(AdFormat::Rewarded);
    EXPECT_THAT(heard, ElementsAre("opening", "earned Reward", "closed"));
}

TEST_F(AdsSdkPlayerTest, InterstitialAndAppOpenAdsStayUntilThePlayerClosesThem) {
    // Both ads are loaded by hand so that the fill rate plays no part, and automatic mode returns
    // before they are shown.
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    auto interstitial = Ads::InterstitialAd::create(kUnit);
    interstitial.onClosed(note("closed"));
    interstitial.load(request());
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    Ads::AppOpenAd appOpen;
    auto pending = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                        [&](Ads::AppOpenAd loaded, const std::optional<Ads::AdError>&) { appOpen = loaded; });
    fire(AdFormat::AppOpen, AdEventKind::Loaded);
    frames(1);
    qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Auto);
    // A loaded ad that is not on screen cannot be closed, and the attempt leaves it ready to show.
    EXPECT_FALSE(qb::adsStandIn().closeByPlayer(AdFormat::Interstitial)) << "not shown yet";

    interstitial.show();
    // Well beyond the 4 second closing time, so an ad that closed by itself would be gone.
    run(10);
    EXPECT_THAT(onScreen(), ElementsAre("interstitial"));
    EXPECT_THAT(heard, IsEmpty());
    // The format has to match the ad that is up. The app-open ad is loaded here but not shown.
    EXPECT_FALSE(qb::adsStandIn().closeByPlayer(AdFormat::AppOpen)) << "only the ad on screen closes";
    closeAndHear(AdFormat::Interstitial);
    EXPECT_THAT(heard, ElementsAre("closed"));

    heard.clear();
    appOpen.onPresented(note("presented"));
    appOpen.onImpression(note("impression"));
    appOpen.onPaid([this](const Ads::AdValue&) { heard.push_back("paid"); });
    appOpen.onDismissed(note("dismissed"));
    appOpen.show();
    run(10);
    EXPECT_THAT(heard, ElementsAre("presented", "impression", "paid"));
    // For an app-open ad the player's close arrives as a dismissal.
    closeAndHear(AdFormat::AppOpen);
    EXPECT_THAT(heard, ElementsAre("presented", "impression", "paid", "dismissed"));
    EXPECT_THAT(onScreen(), IsEmpty());
}

// The stand-in is one per process and should be reset between engines; one that was not
// still gives the new engine nothing of the old one's.
TEST_F(AdsSdkTest, AStandInLeftBoundToAGoneEngineDropsWhatWasQueuedThere) {
    auto stale = Ads::InterstitialAd::create(kUnit);   // outlives its engine, as no game ad does
    stale.onLoaded(note("from the old engine"));
    stale.load(request());
    frames(1);
    // Queued and not delivered: no frame runs before the engine is replaced.
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    startEngine(QB_SOURCE_DATA_DIR);   // most likely where the old one was
    // The old ad is still held and its handler still registered, so the queued event would be
    // heard here if it had been carried over to the new engine.
    frames(3);
    auto fresh = Ads::InterstitialAd::create(kUnit);
    fresh.onLoaded(note("from the new engine"));
    fresh.load(request());
    // Reaches the new ad's pending load although the old interstitial still exists.
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    frames(1);
    EXPECT_THAT(heard, ElementsAre("from the new engine"));
}

} // namespace
