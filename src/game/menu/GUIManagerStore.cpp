// The coin store, whose packs are paid by rewarded videos, and the one-time start reward.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Application.h"
#include "platform/Call.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

#include <limits>

namespace {

constexpr int kStartRewardCoins = 200;

} // namespace

void GUIManager::OpenStorePanel() {
    StorePanel.setActive(true);
}

void GUIManager::CloseStorePanel() {
    StorePanel.setActive(false);
}

void GUIManager::Store200Ad() { requestPack(VideoCondition::StoreReward200Coins); }
void GUIManager::Store500Ad() { requestPack(VideoCondition::StoreReward500Coins); }
void GUIManager::Store1000Ad() { requestPack(VideoCondition::StoreReward1000Coins); }

void GUIManager::requestPack(VideoCondition pack) {
    if (!qb::Application::internetReachable()) return;
    Ads_Manager* ads = Ads_Manager::Instance.tryGet();
    if (!ads) return;
    ads->videoCondition = pack;
    qb::call(*ads, &Ads_Manager::ShowFelmoRewardedVideoAd);
}

// The ad manager pays through these, so each stops at its own failure.
void GUIManager::Store200CoinsReward() {
    addCoins(200);
}
void GUIManager::Store500CoinsReward() {
    addCoins(500);
}
void GUIManager::Store1000CoinsReward() {
    addCoins(1000);
}

// A stored balance near the top of the range stops there instead of wrapping round.
void GUIManager::addCoins(int amount) {
    const int coins = qb::Prefs::getInt(PrefKeys::coin_collect);
    const int room = std::numeric_limits<int>::max() - amount;
    qb::Prefs::setInt(PrefKeys::coin_collect, coins > room ? std::numeric_limits<int>::max() : coins + amount);
    showBalance();
}

void GUIManager::StartReward() {
    qb::Time::setScale(1);
    addCoins(kStartRewardCoins);
    StartRewardPanel.setActive(false);
    qb::Prefs::setInt(PrefKeys::PanelShown, 1);
    qb::Prefs::flush();
}
