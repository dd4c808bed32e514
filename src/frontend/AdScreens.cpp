/*
 * Keeps a copy of the ads on screen, draws them as labelled placeholders and handles the close
 * button of a full-screen one. update() refreshes that copy, and painting, hit tests and closing
 * all read it, so they agree with each other until the next update. Banners are only painted; the
 * first ad of another format makes the layer count as up and take clicks and the back key. A close
 * is asked of the ads object first and shows here only once that accepts it.
 */
#include "frontend/AdScreens.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qb {
namespace {

// Canvas pixels per density-independent pixel of the SDK's sizes.
constexpr float kDp = 1;
constexpr float kMargin = 4;

constexpr Color kTag{0.96f, 0.72f, 0.02f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.1f, 1};
constexpr Color kPaper{0.93f, 0.95f, 0.97f, 0.96f};
constexpr Color kBackdrop{0.08f, 0.1f, 0.14f, 1};
constexpr Color kLight{1, 1, 1, 1};

// Banners never get here, since fullScreen() skips them; the default is the interstitial.
std::string_view fullScreenTitle(AdFormat format) {
    switch (format) {
    case AdFormat::Rewarded: return "Rewarded video";
    case AdFormat::AppOpen: return "App-open ad";
    default: return "Interstitial";
    }
}

// A rewarded video still counting down to its reward.
bool earning(const OnScreenAd& ad) { return ad.rewardIn && *ad.rewardIn > 0; }

// Format and position are an ad's identity from one update to the next. The countdown is left out,
// or a rewarded video would be logged as a new ad on every change.
bool sameAd(const OnScreenAd& a, const OnScreenAd& b) { return a.format == b.format && a.position == b.position; }

void paintBanner(UiCanvas& canvas, Typeface& face, const OnScreenAd& ad) {
    const CanvasRect r = AdScreens::bannerRect(ad.position, ad.size);
    canvas.rect(r, kInk);
    canvas.rect({r.x + 2, r.y + 2, r.width - 4, r.height - 4}, kPaper);
    // Chooses between a stacked layout and a strip: 300 x 250 is tall (250 > 200), 320 x 50 is not
    // (50 < 213).
    const bool tall = r.height > 2 * r.width / 3;
    const std::string size = std::to_string(ad.size.width) + " x " + std::to_string(ad.size.height);
    if (tall) {
        canvas.rect({r.x + 2, r.y + 2, r.width - 4, r.height * 0.3f}, kTag);
        paintLabel(canvas, face, "TEST AD", r.height * 0.16f, {r.x, r.y, r.width, r.height * 0.3f}, kInk);
        paintLabel(canvas, face, "Banner " + size, r.height * 0.1f, {r.x + 8, r.y + r.height * 0.4f, r.width - 16, r.height * 0.4f}, kInk);
        return;
    }
    // The tag's width follows the height but stops at 40% of the banner, leaving room for the
    // size: 728 x 90 gives 234, 320 x 50 gives 128.
    const float tag = std::min(r.width * 0.4f, r.height * 2.6f);
    canvas.rect({r.x + 2, r.y + 2, tag, r.height - 4}, kTag);
    paintLabel(canvas, face, "TEST AD", r.height * 0.44f, {r.x + 6, r.y, tag - 8, r.height}, kInk);
    paintLabel(canvas, face, "Banner " + size, r.height * 0.36f, {r.x + tag + 8, r.y, r.width - tag - 14, r.height}, kInk);
}

} // namespace

CanvasRect AdScreens::bannerRect(Ads::AdPosition position, Ads::AdSize size) {
    const float w = static_cast<float>(size.width) * kDp, h = static_cast<float>(size.height) * kDp;
    // Edge placements keep kMargin from the canvas border; centred ones split the free space
    // evenly and ignore the margin.
    const float left = kMargin, right = kCanvasSize.x - w - kMargin, middle = (kCanvasSize.x - w) / 2;
    const float top = kMargin, bottom = kCanvasSize.y - h - kMargin, centre = (kCanvasSize.y - h) / 2;
    switch (position) {
    case Ads::AdPosition::Top: return {middle, top, w, h};
    case Ads::AdPosition::Bottom: return {middle, bottom, w, h};
    case Ads::AdPosition::TopLeft: return {left, top, w, h};
    case Ads::AdPosition::TopRight: return {right, top, w, h};
    case Ads::AdPosition::BottomLeft: return {left, bottom, w, h};
    case Ads::AdPosition::BottomRight: return {right, bottom, w, h};
    case Ads::AdPosition::Center: return {middle, centre, w, h};
    }
    return {middle, centre, w, h};
}

CanvasRect AdScreens::closeButtonRect() { return {kCanvasSize.x - 300, 40, 260, 100}; }

void AdScreens::update() {
    // Old and new lists are compared both ways before shown_ is replaced: ads only in the new one
    // have come, ads only in the old one have gone.
    std::vector<OnScreenAd> now = ads_.onScreen();
    for (const OnScreenAd& ad : now) {
        if (std::none_of(shown_.begin(), shown_.end(), [&](const OnScreenAd& was) { return sameAd(was, ad); })) {
            Log::info("Test ad on screen: {0}", screenName(ad));
        }
    }
    for (const OnScreenAd& was : shown_) {
        if (std::none_of(now.begin(), now.end(), [&](const OnScreenAd& ad) { return sameAd(was, ad); })) {
            Log::info("Test ad gone: {0}", screenName(was));
        }
    }
    shown_ = std::move(now);
}

// The pointer leads into shown_, so it holds only until the next update().
const OnScreenAd* AdScreens::fullScreen() const {
    const auto found = std::find_if(shown_.begin(), shown_.end(), [](const OnScreenAd& ad) { return ad.format != AdFormat::Banner; });
    return found == shown_.end() ? nullptr : &*found;
}

std::optional<CanvasRect> AdScreens::buttonAt(Vec2 point) const {
    if (!fullScreen() || !closeButtonRect().contains(point)) return std::nullopt;
    return closeButtonRect();
}

void AdScreens::click(Vec2 point) {
    const OnScreenAd* ad = fullScreen();
    if (ad && closeButtonRect().contains(point)) close(*ad);
}

// True means the key was used up, not that the ad closed: during a countdown the key is swallowed
// and the video stays.
bool AdScreens::back() {
    const OnScreenAd* ad = fullScreen();
    if (!ad) return false;
    if (!earning(*ad)) close(*ad);
    return true;
}

void AdScreens::close(const OnScreenAd& ad) {
    // Both values are taken before the close, because ad refers into shown_, which update() below
    // replaces.
    const bool early = earning(ad);
    const AdFormat format = ad.format;
    if (!ads_.closeByPlayer(format)) return;
    Log::info("Test ad closed by the player: {0}{1}", formatName(format), early ? ", before its reward: nothing earned" : "");
    // Refreshing at once takes the layer down now, so the next input no longer meets the closed
    // ad.
    update();
}

void AdScreens::paint(UiCanvas& canvas, Typeface& face, const HeldButtons& held) const {
    for (const OnScreenAd& ad : shown_) {
        if (ad.format == AdFormat::Banner) paintBanner(canvas, face, ad);
    }
    // Painted last, because its opaque backdrop has to cover the banners too.
    if (const OnScreenAd* ad = fullScreen()) paintFullScreen(canvas, face, *ad, held);
}

void AdScreens::paintFullScreen(UiCanvas& canvas, Typeface& face, const OnScreenAd& ad, const HeldButtons& held) const {
    canvas.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, kBackdrop);
    const CanvasRect tag{kCanvasSize.x / 2 - 330, 250, 660, 170};
    canvas.polygon(imageOutline(Image::Shape::Rounded, tag, 1), kTag);
    paintLabel(canvas, face, "TEST AD", 120, tag, kInk);
    paintLabel(canvas, face, fullScreenTitle(ad.format), 72, {0, 480, kCanvasSize.x, 100}, kLight);
    if (ad.rewardIn) {
        // Rounded up, so 4.2 seconds left reads as 5 and "Reward earned" appears only when nothing
        // is left. That matches earning(), which also turns false at zero.
        const int left = static_cast<int>(std::ceil(*ad.rewardIn));
        const std::string line = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
        paintLabel(canvas, face, line, 64, {0, 640, kCanvasSize.x, 90}, kTag);
        if (left > 0) paintLabel(canvas, face, "Closing now earns nothing", 40, {0, 760, kCanvasSize.x, 60}, kLight);
    } else {
        paintLabel(canvas, face, "A stand-in for the ad a player would see here", 40, {0, 640, kCanvasSize.x, 60}, kLight);
    }
    paintButton(canvas, face, {.rect = closeButtonRect(), .label = "Close", .icon = "close"}, held);
}

} // namespace qb
