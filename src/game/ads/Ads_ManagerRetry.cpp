// A load that fails is tried again after a wait that doubles with each failure in a row, 2 up
// to 64 seconds of real time, and only once the device is online; a load that succeeds starts
// the count over.
#include "game/ads/Ads_Manager.h"

#include "platform/Application.h"

#include <algorithm>

namespace {

constexpr double kFirstRetrySeconds = 2;
constexpr int kLongestDoubling = 5;   // 2 * 2^5 = 64 seconds

} // namespace

void Ads_Manager::loadSucceeded(AdLoad load) { retries_[load].failuresInARow = 0; }

void Ads_Manager::loadFailed(AdLoad load) {
    LoadRetry& retry = retries_[load];
    if (retry.pending) return;
    retry.failuresInARow = std::min(retry.failuresInARow + 1, kLongestDoubling + 1);
    retry.pending = true;
    startRoutine(retryLoad(load, kFirstRetrySeconds * (1 << (retry.failuresInARow - 1))));
}

qb::Routine Ads_Manager::retryLoad(AdLoad load, double seconds) {
    co_await qb::waitRealSeconds(seconds);
    while (!qb::Application::internetReachable()) co_await qb::waitNextFrame();
    retries_[load].pending = false;
    reload(load);
}

void Ads_Manager::reload(AdLoad load) {
    switch (load) {
    case kInterstitialLoad: RequestInterstitial(); break;
    case kRewardedLoad:
        reqRewardedAdVideo = true;
        RequestReward();
        break;
    case kAppOpenLoad: LoadAd(); break;
    default: (this->*kBannerPlacements[load].view).load(CreateAdRequest()); break;
    }
}
