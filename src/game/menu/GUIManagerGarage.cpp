// The tractor garage: browse the five tractors, buy them with coins, pick one to play.
#include "game/menu/GUIManager.h"

#include "game/ads/Ads_Manager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Animator.h"
#include "platform/Call.h"
#include "platform/Failure.h"
#include "platform/ParticleSystem.h"
#include "platform/Prefs.h"

#include <string>

namespace {

// Coins per tractor, in garage order.
const qb::List<int> kTractorPrices{0, 4000, 5500, 7000, 9000};

constexpr double kPurchaseWarningSeconds = 1.5;

std::string ownershipKey(int tractorIndex) { return PrefKeys::Player(tractorIndex + 1); }

} // namespace

void GUIManager::play() {
    mainPanel.setActive(false);
    GarageCam.get<qb::Animator>().play("GarageCameraAnim");
    openTractorPanel();
    withAds(&Ads_Manager::ShowSmallBrivoBannerTL);
    withAds(&Ads_Manager::ShowSmallBrivoBannerTR);
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GUIManager::openTractorPanel() {
    qb::catchAll([&] { TractorPanel.setActive(true); });
}

void GUIManager::closeTractorPanel() {
    GarageCam.get<qb::Animator>().play("MainBack");
    showPanels({{TractorPanel, false}, {mainPanel, true}});
    withAds(&Ads_Manager::HideSmallBrivoBannerTL);
    withAds(&Ads_Manager::HideSmallBrivoBannerTR);
}

void GUIManager::nextTractor() {
    ++currentTractor;
    if (currentTractor >= Tractors.size()) currentTractor = 0;
    currentTractorStatus();
}

void GUIManager::previousTractor() {
    --currentTractor;
    if (currentTractor < 0) currentTractor = Tractors.size() - 1;
    currentTractorStatus();
}

void GUIManager::currentTractorStatus() {
    for (const qb::SceneObject& tractor : Tractors) tractor.setActive(false);
    Tractors[currentTractor].setActive(true);
    TractorHitParticle.setActive(true);
    TractorHitParticle.get<qb::ParticleSystem>().play();
    showPrice();
    const bool owned = qb::Prefs::getInt(ownershipKey(currentTractor)) == 1;
    showPanels({{selectBtn, owned}, {purchaseBtn, !owned}});
}

// Not in the table: a step of its own, so its failure ends only this step and the caller goes on.
void GUIManager::showPrice() {
    qb::catchAll([&] { Text1->text = std::to_string(_price()); });
}

// Beyond the price table this fails, so the price text and a purchase stay as they are.
int GUIManager::_price() const { return kTractorPrices[currentTractor]; }

void GUIManager::purchaseTractor() {
    const int coins = qb::Prefs::getInt(PrefKeys::coin_collect);
    const int price = _price();
    if (coins < price) {
        purchaseWarning.setActive(true);
        callLater("closePurchaseWarning", kPurchaseWarningSeconds);
        return;
    }
    // coins >= price >= 0, so this cannot overflow. One change, so no crash can take the
    // coins without giving the tractor.
    qb::Prefs::setInts({{PrefKeys::coin_collect, coins - price}, {ownershipKey(currentTractor), 1}});
    showBalance();
    showPanels({{selectBtn, true}, {purchaseBtn, false}});
}

void GUIManager::closePurchaseWarning() {
    purchaseWarning.setActive(false);
}

void GUIManager::selectTractor() {
    qb::Prefs::setInt(PrefKeys::CurrentPlayer, currentTractor);
    qb::call(*this, &GUIManager::openDifficultyPanel);
    withAds(&Ads_Manager::ShowInterstitial);
}
