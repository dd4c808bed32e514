// The driver's ads commands: the journal, events fired by name, the mode, and the refusals.
// The test stands in for the game, calling the ads SDK directly.
#include "DriverFixture.h"
#include "support/AdRequests.h"

#include "platform/AdsSdk.h"

#include "sdk/ads/AdsStandIn.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace Ads = qb::Ads;

namespace {

// The tests create ads through the SDK, send text lines to the driver, and compare its answers and
// what the ads' handlers heard. A fired event is queued by its command and reaches the handlers in
// the next frame, so most checks follow a pattern of firing, running a frame and then reading the
// heard list. The ad handles live in the fixture because dropping one ends its delivery. Ad states
// carry over from one line to the next, which makes the order of a test's lines matter.
class AdsCommandsTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        start();
    }
    // The handles are released before the base class tears down, so no ad or subscription outlasts
    // the driver's session.
    void TearDown() override {
        ads = {};
        DriverTest::TearDown();
    }
    // Static, so the lambdas in the event table can call it without capturing the fixture.
    static Ads::AdRequest request() { return Ads::AdRequest::Builder().build(); }

    // One ad of every format, loading, with handlers that say what they heard.
    void makeAds() {
        // The order of the creates and loads below fixes the order of the journal in the first
        // test and of the automatic completions in the last.
        ads.banner = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::TopLeft);
        ads.banner.onLoaded(note("banner loaded"));
        ads.banner.onLoadFailed(noteError("banner failed"));
        ads.banner.load(request());
        ads.interstitial = Ads::InterstitialAd::create(kUnit);
        ads.interstitial.onLoaded(note("interstitial loaded"));
        ads.interstitial.onLoadFailed(noteError("interstitial failed"));
        ads.interstitial.onClosed(note("interstitial closed"));
        ads.interstitial.load(request());
        ads.rewarded = Ads::RewardedAd::create(kUnit);
        ads.rewarded.onLoaded(note("rewarded loaded"));
        ads.rewarded.onFailedToShow(noteError("rewarded failed to show"));
        ads.rewarded.onEarnedReward([this](const Ads::Reward& reward) { heard.push_back("earned " + reward.type); });
        ads.rewarded.onClosed(note("rewarded closed"));
        ads.rewarded.load(request());
        // The pending load is kept as well as the ad, since dropping it would drop its callback.
        ads.appOpenLoad = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                               [this](Ads::AppOpenAd ad, const std::optional<Ads::AdError>& error) {
                                                   heard.push_back(error ? "appopen failed: " + error->message : "appopen loaded");
                                                   // A failed load hands over an empty ad, which must
                                                   // not replace one already held.
                                                   if (ad) ads.appOpen = ad;
                                               });
        ads.app = Ads::subscribeAppState([this](Ads::AppState state) {
            heard.push_back(state == Ads::AppState::Foreground ? "foreground" : "background");
        });
    }
    // Needs an ad that has loaded, because these handlers belong to the ad and not to its load.
    void hookAppOpen() {
        ads.appOpen.onPresented(note("presented"));
        ads.appOpen.onImpression(note("impression"));
        ads.appOpen.onPaid([this](const Ads::AdValue& value) { heard.push_back("paid " + value.currencyCode + " " + std::to_string(value.value)); });
        ads.appOpen.onFailedToPresent(noteError("failed to present"));
        ads.appOpen.onDismissed(note("dismissed"));
    }
    // The text is captured by value: the handler runs in a later frame, when the caller's argument
    // is gone.
    std::function<void()> note(std::string what) {
        return [this, what] { heard.push_back(what); };
    }
    Ads::ErrorHandler noteError(std::string what) {
        return [this, what](const Ads::AdError& error) { heard.push_back(what + ": " + error.message); };
    }
    // Empties the list as it returns it, so the next check sees just what came after.
    std::vector<std::string> takeHeard() { return std::exchange(heard, {}); }

    struct {
        Ads::BannerView banner;
        Ads::InterstitialAd interstitial;
        Ads::RewardedAd rewarded;
        Ads::AppOpenLoad appOpenLoad;
        Ads::AppOpenAd appOpen;
        Ads::AppStateSubscription app;
    } ads;
    std::vector<std::string> heard;
};

TEST_F(AdsCommandsTest, AdsAnswersTheCallsSinceTheLastAds) {
    EXPECT_EQ(ok("ads")["calls"], nlohmann::json::array());
    makeAds();
    // Registering handlers and listening for app state leave no entries. Just the creates and
    // loads are journalled.
    EXPECT_EQ(ok("ads")["calls"], nlohmann::json({"banner.create top-left", "banner.load top-left", "interstitial.create",
                                                  "interstitial.load", "rewarded.create", "rewarded.load", "appopen.load"}));
    ads.banner.show();
    EXPECT_EQ(ok("ads")["calls"], nlohmann::json({"banner.show top-left"}));
    // The show was reported by the call before, so asking again gives an empty list.
    EXPECT_EQ(ok("ads")["calls"], nlohmann::json::array());
    EXPECT_THAT(refused("ads everything"), HasSubstr("usage: ads"));
}

TEST_F(AdsCommandsTest, EveryEventCanBeFiredAndArrivesAtTheNextFrame) {
    struct Row {
        const char* line;
        std::vector<std::string> heard;   // after the next frame
        // Runs after the delivery and puts the ad into the state the next line needs, such as
        // loading again after a failure.
        std::function<void(decltype(ads)&)> then = {};
    };
    makeAds();
    // The rows tell one continuous story and cannot be reordered. An interstitial, for example,
    // has to load before it is shown, and be shown before it can close.
    const std::vector<Row> story{
        {"ads fire banner loaded top-left", {"banner loaded"}},
        {"ads fire banner loadfailed top-left \"No fill\"", {"banner failed: No fill"}},
        {"ads fire interstitial loadfailed Timeout", {"interstitial failed: Timeout"},
         [](auto& a) { a.interstitial.load(request()); }},
        {"ads fire interstitial loaded", {"interstitial loaded"}, [](auto& a) { a.interstitial.show(); }},
        {"ads fire interstitial closed", {"interstitial closed"}},
        {"ads fire rewarded loadfailed Timeout", {}, [](auto& a) { a.rewarded.load(request()); }},
        {"ads fire rewarded loaded", {"rewarded loaded"}, [](auto& a) { a.rewarded.show(); }},
        {"ads fire rewarded earned", {"earned Reward"}},
        {"ads fire rewarded closed", {"rewarded closed"}, [](auto& a) {
             a.rewarded.load(request());
             a.rewarded.show();   // before it has loaded
         }},
        {"ads fire rewarded failedtoshow \"Not ready\"", {"rewarded failed to show: Not ready"}},
        {"ads fire appopen loadfailed \"No fill\"", {"appopen failed: No fill"}},
        {"ads fire app background", {"background"}},
        {"ads fire app foreground", {"foreground"}},
    };
    // The rewarded load failure expects nothing heard because no handler was registered for it,
    // while the command itself must still be accepted.
    for (const Row& row : story) {
        SCOPED_TRACE(row.line);
        ok(row.line);
        EXPECT_THAT(heard, IsEmpty()) << "not inside the command";
        ok("frames 1");
        EXPECT_EQ(takeHeard(), row.heard);
        if (row.then) row.then(ads);
    }

    // The app-open ad's life, from a load of its own.
    ads.appOpenLoad = Ads::AppOpenAd::load(kUnit, Ads::ScreenOrientation::LandscapeLeft, request(),
                                           [this](Ads::AppOpenAd ad, const std::optional<Ads::AdError>&) { ads.appOpen = ad; });
    // The story used up the first load by failing it, so this one completes the new load made
    // above.
    ok("ads fire appopen loaded");
    ok("frames 1");
    ASSERT_TRUE(ads.appOpen);
    // Handlers go on before the show, so that none of the events fired below can be missed.
    hookAppOpen();
    ads.appOpen.show();
    // Four events are fired with no frame between them. One frame then delivers them all in the
    // order they were fired.
    for (const char* line : {"ads fire appopen presented", "ads fire appopen impression", "ads fire appopen paid USD 1500",
                             "ads fire appopen dismissed"}) {
        ok(line);
    }
    ok("frames 1");
    EXPECT_THAT(takeHeard(), ElementsAre("presented", "impression", "paid USD 1500", "dismissed"));
}

TEST_F(AdsCommandsTest, BadLinesAreRefusedWithWhatWasWrongAndChangeNothing) {
    struct Row {
        const char* line;
        const char* error;
    };
    // The rows cover three kinds of refusal: lines with words missing or left over, words that are
    // not known, and well-formed events that the ad's present state does not allow. The banner
    // made above sits top-left, so naming the top one finds no banner.
    const std::vector<Row> rows{
        {"ads fire", "usage: ads fire FORMAT EVENT [ARGS]"},
        {"ads fire banner", "usage: ads fire FORMAT EVENT [ARGS]"},
        {"ads fire tv loaded", "'tv' is not one of banner|interstitial|rewarded|appopen|app"},
        {"ads fire banner exploded top", "'exploded' is not one of the banner events (loaded|loadfailed)"},
        {"ads fire banner loaded", "usage: ads fire FORMAT EVENT [ARGS]"},
        {"ads fire banner loaded middle", "'middle' is not a placement (top|top-left|top-right|bottom|bottom-right)"},
        {"ads fire banner loadfailed top-left", "usage: ads fire FORMAT EVENT [ARGS]"},
        {"ads fire interstitial loaded now", "usage: ads fire FORMAT EVENT [ARGS]"},
        {"ads fire appopen paid USD lots", "'lots' is not a whole number"},
        {"ads fire appopen paid USD 99999999999999999999", "is out of range"},
        {"ads fire app sideways", "'sideways' is not one of the app events (foreground|background)"},
        {"ads fire banner loaded top", "no top banner has been created"},
        {"ads fire interstitial closed", "the interstitial is not on screen"},
        {"ads fire rewarded earned", "the rewarded ad is not on screen"},
        {"ads fire appopen presented", "no app-open ad has been loaded"},
        {"ads mode", "usage: ads mode auto|manual"},
        {"ads mode sideways", "'sideways' is not one of manual|auto"},
    };
    makeAds();
    // Reads off the journal entries of the setup, so the later check for an empty list speaks for
    // the refused lines alone.
    ok("ads");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_THAT(refused(row.line), HasSubstr(row.error));
    }
    // A refused line that had queued an event anyway would be found out in this frame.
    ok("frames 1");
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(ok("ads")["calls"], nlohmann::json::array());
    ok("ads fire interstitial loaded");   // still loading, as it was
    ok("frames 1");
    EXPECT_THAT(heard, ElementsAre("interstitial loaded"));
}

TEST_F(AdsCommandsTest, TheDriverStartsInManualModeAndAutoLetsLoadsCompleteByThemselves) {
    makeAds();
    // Far longer than the loads need in automatic mode below, where running 2 is enough.
    ok("run 30");
    EXPECT_THAT(heard, IsEmpty()) << "the test data asks for auto; the driver starts in manual";
    ok("ads mode auto");
    // The loads asked for in manual mode are picked up after the switch without being requested
    // again.
    ok("run 2");
    EXPECT_THAT(takeHeard(), ElementsAre("banner loaded", "interstitial loaded", "rewarded loaded", "appopen loaded"));
    ok("ads mode manual");
    // Shown after the return to manual mode, so nothing closes it until the event is fired.
    ads.interstitial.show();
    ok("run 30");
    EXPECT_THAT(heard, IsEmpty()) << "a shown ad stays up until its close is fired";
    ok("ads fire interstitial closed");
    ok("frames 1");
    EXPECT_THAT(heard, ElementsAre("interstitial closed"));
}

} // namespace
