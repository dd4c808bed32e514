#pragma once
// The mobile ads SDK: initialisation, the app-state notifier, banner views, interstitials,
// rewarded videos and app-open ads. Main thread only.
//
// Events reach the game at the start of a later frame, never inside the call that caused
// them. An ad's handlers live in the ad itself: once the game holds no handle to an ad,
// nothing more is delivered to what its handlers captured.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qb::Ads {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

inline std::span<const std::string_view> enumNames(AdPosition) {
    static constexpr std::array<std::string_view, 7> kNames{"Top",     "Bottom",      "TopLeft", "TopRight",
                                                            "BottomLeft", "BottomRight", "Center"};
    return kNames;
}

struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};
inline constexpr AdSize kStandardBanner{320, 50};
inline constexpr AdSize kMediumRectangle{300, 250};

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };
enum class AppState { Foreground, Background };

struct AdError {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct AdValue {
    std::string currencyCode;
    std::int64_t value = 0;   // micros of the currency
};
struct InitializationStatus {
    bool complete = true;
};

// What an ad is asked for with; ours carry no keywords and no extras.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest build() const { return AdRequest(); }
    };

private:
    AdRequest() = default;
};

using Handler = std::function<void()>;
using ErrorHandler = std::function<void(const AdError&)>;

// Starts the SDK; `done` gets the outcome later. The SDK keeps `done` until then, so it must
// hold nothing that can die first.
void initialize(std::function<void(const InitializationStatus&)> done);

struct AdObject;   // the SDK's own record of one ad

// A handle to an ad of the SDK, or none. Copies name the same ad. Using a handle that is none
// throws MissingReference.
class AdHandle {
public:
    explicit operator bool() const { return object_ != nullptr; }

protected:
    AdHandle() = default;
    explicit AdHandle(std::shared_ptr<AdObject> object) : object_(std::move(object)) {}
    AdObject& object(std::string_view kind) const;

    std::shared_ptr<AdObject> object_;
};

// Ad-unit identifiers have the form ACCOUNT/UNIT: digits, a slash and ten digits. The SDK
// refuses a malformed one: `create` (and `AppOpenAd::load`) throw Failure.
class BannerView : public AdHandle {
public:
    BannerView() = default;
    static BannerView create(std::string_view unitId, AdSize size, AdPosition position);

    void onLoaded(Handler handler);
    void onLoadFailed(ErrorHandler handler);
    void load(const AdRequest& request);
    void show();
    void hide();
    // The view is gone for good: later calls on it do nothing.
    void destroy();

private:
    using AdHandle::AdHandle;
};

class InterstitialAd : public AdHandle {
public:
    InterstitialAd() = default;
    static InterstitialAd create(std::string_view unitId);

    void onLoaded(Handler handler);
    void onLoadFailed(ErrorHandler handler);
    void onClosed(Handler handler);
    void load(const AdRequest& request);
    bool isLoaded() const;
    void show();

private:
    using AdHandle::AdHandle;
};

class RewardedAd : public AdHandle {
public:
    RewardedAd() = default;
    static RewardedAd create(std::string_view unitId);

    void onLoaded(Handler handler);
    void onLoadFailed(ErrorHandler handler);
    void onOpening(Handler handler);
    void onFailedToShow(ErrorHandler handler);
    void onEarnedReward(std::function<void(const Reward&)> handler);
    void onClosed(Handler handler);
    void load(const AdRequest& request);
    bool isLoaded() const;
    void show();

private:
    using AdHandle::AdHandle;
};

class AppOpenAd;

// Receives the loaded ad and no error, or no ad and the error.
using AppOpenLoaded = std::function<void(AppOpenAd ad, const std::optional<AdError>& error)>;

// An app-open load under way. Dropping it drops the load: its callback never runs.
class AppOpenLoad : public AdHandle {
public:
    AppOpenLoad() = default;

private:
    friend class AppOpenAd;
    using AdHandle::AdHandle;
};

class AppOpenAd : public AdHandle {
public:
    AppOpenAd() = default;
    [[nodiscard]] static AppOpenLoad load(std::string_view unitId, ScreenOrientation orientation,
                                          const AdRequest& request, AppOpenLoaded done);

    void onPresented(Handler handler);
    void onDismissed(Handler handler);
    void onFailedToPresent(ErrorHandler handler);
    void onImpression(Handler handler);
    void onPaid(std::function<void(const AdValue&)> handler);
    void show();

private:
    friend struct AdObject;
    using AdHandle::AdHandle;
};

// A listener of the app's moves between foreground and background; dropping it unsubscribes.
class AppStateSubscription : public AdHandle {
public:
    AppStateSubscription() = default;

private:
    friend AppStateSubscription subscribeAppState(std::function<void(AppState)> handler);
    using AdHandle::AdHandle;
};

[[nodiscard]] AppStateSubscription subscribeAppState(std::function<void(AppState)> handler);

} // namespace qb::Ads
