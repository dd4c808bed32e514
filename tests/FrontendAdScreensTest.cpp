// The test ads as the window draws them: banners where their placements are, a full-screen ad
// over everything that takes the pointer, and its close button going back through the SDK.
#include "support/AdRequests.h"
#include "support/AdsFixture.h"

#include "frontend/AdScreens.h"
#include "frontend/PixelTypeface.h"

#include "platform/AdsSdk.h"
#include "platform/Ui.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qb::AdEventKind;
using qb::AdFormat;
namespace Ads = qb::Ads;

namespace {

TEST(FrontendAdScreensTest, EveryPlacementSitsInsideTheCanvasWhereItsNameSays) {
    const qb::CanvasRect canvas{0, 0, qb::kCanvasSize.x, qb::kCanvasSize.y};
    // Counts through the enumerators, which relies on their running from 0 without gaps and on
    // Center being the last.
    for (int i = 0; i <= static_cast<int>(Ads::AdPosition::Center); ++i) {
        for (Ads::AdSize size : {Ads::kStandardBanner, Ads::kMediumRectangle}) {
            const auto position = static_cast<Ads::AdPosition>(i);
            SCOPED_TRACE(std::string(qb::placementName(position)) + " " + std::to_string(size.width));
            const qb::CanvasRect r = qb::AdScreens::bannerRect(position, size);
            // For an upright rectangle two opposite corners are enough: if both lie inside the
            // canvas, so does the rest.
            EXPECT_TRUE(canvas.contains({r.x, r.y}) && canvas.contains({r.x + r.width, r.y + r.height}));
            const std::string name(qb::placementName(position));
            const qb::Vec2 c = r.center();
            // The placement's own name selects the checks, so "top-right" has to pass both the top
            // and the right one. They look at the banner's centre, which must lie in the outer
            // quarter of the canvas.
            if (name.starts_with("top")) {
                EXPECT_LT(c.y, canvas.height / 4);
            }
            if (name.starts_with("bottom")) {
                EXPECT_GT(c.y, canvas.height * 3 / 4);
            }
            if (name.ends_with("left")) {
                EXPECT_LT(c.x, canvas.width / 4);
            }
            if (name.ends_with("right")) {
                EXPECT_GT(c.x, canvas.width * 3 / 4);
            }
            // Names without a side must be centred from left to right, whatever the banner's
            // width.
            if (name == "top" || name == "bottom" || name == "center") {
                EXPECT_FLOAT_EQ(c.x, canvas.width / 2);
            }
        }
    }
}

class FrontendAdScreensSdkTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        startWith();
    }
    // Names in the order in which shown() lists the ads; the tests compare that order too.
    std::vector<std::string> drawn() const {
        std::vector<std::string> names;
        for (const qb::OnScreenAd& ad : screens->shown()) names.push_back(qb::screenName(ad));
        return names;
    }
    // Paints onto a fresh canvas each time, so the count belongs to this one call, and 0 means
    // that nothing at all was drawn.
    std::size_t paintedVertices() const {
        qb::UiCanvas canvas;
        qb::PixelTypeface face;
        screens->paint(canvas, face, {});
        return canvas.vertices().size();
    }
    // Made by the test after SetUp has started the ads; drawn and paintedVertices need it to
    // exist.
    std::unique_ptr<qb::AdScreens> screens;
};

TEST_F(FrontendAdScreensSdkTest, BannersLetThePointerThroughAndAFullScreenAdClosesOnlyAtItsButton) {
    screens = std::make_unique<qb::AdScreens>(qb::adsStandIn());
    auto banner = Ads::BannerView::create(kUnit, Ads::kStandardBanner, Ads::AdPosition::TopRight);
    banner.load(Ads::AdRequest::Builder().build());
    // Loading is answered by hand here; the banner's event also names the position it belongs to.
    fire(AdFormat::Banner, AdEventKind::Loaded, Ads::AdPosition::TopRight);
    auto interstitial = Ads::InterstitialAd::create(kUnit);
    bool closed = false;
    interstitial.onClosed([&] { closed = true; });
    // Loaded but not yet shown, so the first list below holds the banner alone.
    interstitial.load(Ads::AdRequest::Builder().build());
    fire(AdFormat::Interstitial, AdEventKind::Loaded);
    screens->update();
    EXPECT_THAT(drawn(), ElementsAre("banner top-right"));
    EXPECT_FALSE(screens->up()) << "a banner takes no clicks";
    // The baseline: the full-screen ad has to add vertices to this number, not replace the banner.
    const std::size_t bannerOnly = paintedVertices();
    EXPECT_GT(bannerOnly, 0u);

    interstitial.show();
    // The screens learn of an ad that was shown or hidden at update, so each such change is
    // followed by one before the checks.
    screens->update();
    EXPECT_THAT(drawn(), ElementsAre("banner top-right", "interstitial"));
    EXPECT_TRUE(screens->up());
    EXPECT_GT(paintedVertices(), bannerOnly);
    // Two clicks that must do nothing: one where the banner lies under the ad, one in the middle
    // of the 1920 by 1080 canvas.
    screens->click(qb::AdScreens::bannerRect(Ads::AdPosition::TopRight, Ads::kStandardBanner).center());
    screens->click({960, 540});
    EXPECT_TRUE(screens->up()) << "only the close button closes";

    // No update follows: the click itself takes the ad off the list, while the game's callback
    // waits for the next frame.
    screens->click(qb::AdScreens::closeButtonRect().center());
    EXPECT_FALSE(screens->up());
    EXPECT_THAT(drawn(), ElementsAre("banner top-right"));
    EXPECT_FALSE(closed) << "the game hears of it at the next frame, as from the SDK";
    frames(1);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(engine->log().contains(qb::LogLevel::Info, "Test ad closed by the player: interstitial"));

    banner.hide();
    screens->update();
    EXPECT_THAT(drawn(), IsEmpty());
    EXPECT_EQ(paintedVertices(), 0u);
}

} // namespace
