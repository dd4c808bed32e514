// Rewarded videos: one loaded at a time, shown for the coin store's packs, and the reward paid
// 0.2 seconds of real time after the SDK reports it earned, according to `videoCondition`.
#include "game/ads/Ads_Manager.h"

#include "game/menu/GUIManager.h"
#include "game/shell/CoinBalance.h"

#include "platform/Call.h"
#include "platform/Log.h"

#include <array>

namespace {

// Real time, so the reward also comes while the game stands still.
constexpr double kRewardWait = 0.2;

struct PackReward {
    VideoCondition condition;
    void (GUIManager::*pay)();
    int coins;
};
constexpr std::array<PackReward, 3> kPackRewards{{
    {VideoCondition::StoreReward200Coins, &GUIManager::Store200CoinsReward, 200},
    {VideoCondition::StoreReward500Coins, &GUIManager::Store500CoinsReward, 500},
    {VideoCondition::StoreReward1000Coins, &GUIManager::Store1000CoinsReward, 1000},
}};

} // namespace

void Ads_Manager::RequestReward() {
    try {
        requestRewardedVideo();
    } catch (const qb::Failure& failure) {
        qb::Log::error("{0}", failure.what());
    }
}

// A failure on the way leaves `reqRewardedAdVideo` set, so the next request tries again.
void Ads_Manager::requestRewardedVideo() {
    if (!reqRewardedAdVideo) return;
    rewardedAd = {};
    rewardedAd = qb::Ads::RewardedAd::create(rewardedID);
    rewardedAd.onLoaded([this] { loadSucceeded(kRewardedLoad); });
    rewardedAd.onFailedToShow([this](const qb::Ads::AdError& error) { HandleRewardedAdFailedToShow(error); });
    rewardedAd.onEarnedReward([this](const qb::Ads::Reward& reward) { HandleUserEarnedReward(reward); });
    rewardedAd.onClosed([this] { HandleRewardedAdClosed(); });
    rewardedAd.onLoadFailed([this](const qb::Ads::AdError&) { loadFailed(kRewardedLoad); });
    rewardedAd.load(CreateAdRequest());
    reqRewardedAdVideo = false;
}

// No reachability check: the store makes its own. A press that shows nothing leaves the
// store's `videoCondition` in place.
void Ads_Manager::ShowFelmoRewardedVideoAd() {
    try {
        showRewardedIfLoaded();
    } catch (const qb::Failure& failure) {
        qb::Log::error("show rewarded ads{0}", failure.what());
    }
}

void Ads_Manager::UserChoseToWatchAd() {
    try {
        if (!IsInternetConnection()) return;
        showRewardedIfLoaded();
    } catch (const qb::Failure& failure) {
        qb::Log::error("{0}", failure.what());
    }
}

// The pack is fixed when the video is shown: a press during it cannot change what it pays.
void Ads_Manager::showRewardedIfLoaded() {
    if (!CheckInitialization()) return;
    if (!rewardedAd.isLoaded()) return;
    videoShownFor_ = videoCondition;
    rewardedShowing_ = true;
    rewardedAd.show();
}

// The next video is asked for at once: otherwise none would come until one was shown and closed.
void Ads_Manager::HandleRewardedAdFailedToShow(const qb::Ads::AdError&) {
    rewardedShowing_ = false;
    videoCondition = VideoCondition::none;
    reqRewardedAdVideo = true;
    RequestReward();
}

// What is paid is the pack the video was shown for, not the reward the SDK names.
void Ads_Manager::HandleUserEarnedReward(const qb::Ads::Reward&) {
    startRoutine(giveReward(rewardedShowing_ ? videoShownFor_ : videoCondition));
}

void Ads_Manager::HandleRewardedAdClosed() {
    rewardedShowing_ = false;
    reqRewardedAdVideo = true;
    RequestReward();
}

qb::Routine Ads_Manager::giveReward(VideoCondition pack) {
    co_await qb::waitRealSeconds(kRewardWait);
    payPack(pack);
}

void Ads_Manager::GetReward() { payPack(videoCondition); }

// A video earned after its menu went (the scene changed while it played) is still the
// player's: its coins go to the stored balance, which the next menu shows.
void Ads_Manager::payPack(VideoCondition pack) {
    try {
        for (const PackReward& reward : kPackRewards) {
            if (reward.condition != pack) continue;
            if (GUIManager::instance.exists()) {
                qb::call(GUIManager::instance, reward.pay);
            } else {
                CoinBalance::add(reward.coins);
                qb::Log::info("The {0} video was earned with the menu gone: {1} coins added to the stored balance",
                              enumNames(pack)[static_cast<std::size_t>(pack)], reward.coins);
            }
        }
    } catch (const qb::Failure& failure) {
        qb::Log::error("{0}", failure.what());
    }
    videoCondition = VideoCondition::none;
}

bool Ads_Manager::fullScreenAdShowing() const { return rewardedShowing_ || interstitialShowing_ || isShowingAd; }

void Ads_Manager::GetReward_Failed() { videoCondition = VideoCondition::none; }

void Ads_Manager::Remove_No_Ad_Panel_arcade() { videoCondition = VideoCondition::none; }

// Offered to the scene data's buttons; there is no warning to check.
void Ads_Manager::checkNo_AdWarnign() {}
