#pragma once
// The ads the SDK stand-in has on screen, drawn where they belong and each labelled as a test
// ad: banners at their placements, over the game but letting the pointer through (a test
// banner has nothing to open), and a full-screen ad over everything with its close button, a
// rewarded video counting down to its reward. The close goes back through the SDK, which tells
// the game as the real one would.
#include "frontend/CanvasOverlay.h"

#include "sdk/ads/AdsStandIn.h"

#include <vector>

namespace qb {

class AdScreens : public CanvasOverlay {
public:
    explicit AdScreens(AdsStandIn& ads) : ads_(ads) {}

    // Takes what is on screen now, after the engine's frame; logs what came and went.
    void update();
    const std::vector<OnScreenAd>& shown() const { return shown_; }

    bool up() const override { return fullScreen() != nullptr; }
    std::optional<CanvasRect> buttonAt(Vec2 point) const override;
    void click(Vec2 point) override;
    // Escape closes an interstitial or an app-open ad, and a rewarded video once its reward is
    // earned: a stray key never throws a reward away, only its Close button does.
    bool back() override;
    void paint(UiCanvas& canvas, Typeface& face, const HeldButtons& held) const override;

    // Where a banner of that size sits on the canvas.
    static CanvasRect bannerRect(Ads::AdPosition position, Ads::AdSize size);
    static CanvasRect closeButtonRect();

private:
    const OnScreenAd* fullScreen() const;
    void close(const OnScreenAd& ad);
    void paintFullScreen(UiCanvas& canvas, Typeface& face, const OnScreenAd& ad, const HeldButtons& held) const;

    AdsStandIn& ads_;
    std::vector<OnScreenAd> shown_;
};

} // namespace qb
