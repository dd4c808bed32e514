// PlayerCollision: the finish sequence, from the fade to the pre-complete panel and its ads.
#include "game/field/PlayerCollision.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/GameManager.h"

#include "platform/Failure.h"

namespace {

constexpr double kLvlComDelay = 3;
constexpr double kCallCompleteDelay = 0;
constexpr double kLvlFailDelay = 2;

} // namespace

void PlayerCollision::completeMenu() {
    qb::catchAll([&] {
        GameManager::instance->PauseBtn.setActive(false);
        fadepanel.setActive(true);
        callLater("LvlCom", kLvlComDelay);
    });
}

void PlayerCollision::LvlCom() {
    qb::catchAll([&] {
        fadepanel.setActive(false);
        Controls.setActive(false);
        callLater("CallComplete", kCallCompleteDelay);
    });
}

void PlayerCollision::CallComplete() {
    qb::catchAll([&] {
        GameManager::instance->PreCompletePanel();
        if (Ads_Manager::Instance.exists()) {
            Ads_Manager::Instance->ShowInterstitial();
            Ads_Manager::Instance->ShowLargeBrivoBannerBR();
        }
    });
}

void PlayerCollision::failMenu() {
    qb::catchAll([&] {
        fadepanel.setActive(true);
        callLater("LvlFail", kLvlFailDelay);
    });
}

void PlayerCollision::LvlFail() {
    qb::catchAll([&] { fadepanel.setActive(false); });
}

void PlayerCollision::offPanel() {
    qb::catchAll([&] { fadepanel.setActive(false); });
}
