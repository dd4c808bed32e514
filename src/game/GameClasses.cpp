#include "game/GameClasses.h"

#include "game/ads/Ads_Manager.h"
#include "game/menu/GUIManager.h"
#include "game/services/ANALYTICS.h"

void registerGameClasses(qb::ClassRegistry& registry) {
    registry.add<Ads_Manager>("Ads_Manager");
    registry.add<ANALYTICS>("ANALYTICS");
    registry.add<GUIManager>("GUIManager");
}
