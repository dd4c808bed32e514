#include "game/GameClasses.h"

#include "game/ads/Ads_Manager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"
#include "game/menu/GUIManager.h"
#include "game/services/ANALYTICS.h"
#include "game/services/ShareBtn.h"
#include "game/shell/splashLoading.h"

void registerGameClasses(qb::ClassRegistry& registry) {
    registry.add<Ads_Manager>("Ads_Manager");
    registry.add<ANALYTICS>("ANALYTICS");
    registry.add<ShareBtn>("ShareBtn");
    registry.add<splashLoading>("splashLoading");
    registry.add<GUIManager>("GUIManager");
    registry.add<GameManager>("GameManager");
    registry.add<LevelManager>("LevelManager");
    registry.add<timecontrol>("timecontrol");
}
