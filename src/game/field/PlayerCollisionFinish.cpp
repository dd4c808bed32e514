// PlayerCollision: the finish sequence, from the fade to the pre-complete panel and its ads.
#include "game/field/PlayerCollision.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/GameManager.h"

#include "platform/Call.h"

namespace {

constexpr double kLvlComDelay = 3;
constexpr double kCallCompleteDelay = 0;
constexpr double kLvlFailDelay = 2;

} // namespace

// The steps find each other by name through callLater, so the strings must match the operation
// names registered in reflect. From this call the pre-complete panel is 3 + 0 seconds away; a
// finish reached by driving adds its own 2 seconds first.
void PlayerCollision::completeMenu() {
    GameManager::instance->PauseBtn.setActive(false);
    fadepanel.setActive(true);
    callLater("LvlCom", kLvlComDelay);
}

void PlayerCollision::LvlCom() {
    fadepanel.setActive(false);
    Controls.setActive(false);
    callLater("CallComplete", kCallCompleteDelay);
}

void PlayerCollision::CallComplete() {
    // The panel goes up before the ads are asked for, and a scene without an ads manager still
    // gets it.
    qb::call(GameManager::instance, &GameManager::PreCompletePanel);
    if (Ads_Manager::Instance.exists()) {
        qb::call(Ads_Manager::Instance, &Ads_Manager::ShowInterstitial);
        qb::call(Ads_Manager::Instance, &Ads_Manager::ShowLargeBrivoBannerBR);
    }
}

void PlayerCollision::failMenu() {
    fadepanel.setActive(true);
    callLater("LvlFail", kLvlFailDelay);
}

void PlayerCollision::LvlFail() {
    fadepanel.setActive(false);
}

void PlayerCollision::offPanel() {
    fadepanel.setActive(false);
}
