// The coin store, whose packs are paid by rewarded videos, and the one-time start reward.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/CoinBalance.h"
#include "game/shell/PrefKeys.h"

#include "platform/Application.h"
#include "platform/Call.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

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
    // A full-screen ad covers the store: its packs cannot be pressed through it.
    if (!ads || ads->fullScreenAdShowing()) return;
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

void GUIManager::addCoins(int amount) {
    CoinBalance::add(amount);
    showBalance();
}

// The coins and the mark are one change: a crash can neither pay the reward twice nor mark it
// taken without paying it. The panel step comes after them, so its failure cannot split them.
void GUIManager::StartReward() {
    qb::Time::setScale(1);
    qb::Prefs::setInts({{PrefKeys::coin_collect, CoinBalance::afterAdding(kStartRewardCoins)}, {PrefKeys::PanelShown, 1}});
    showBalance();
    StartRewardPanel.setActive(false);
    qb::Prefs::flush();
}
