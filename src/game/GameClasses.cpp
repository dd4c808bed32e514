/*
 * Ties the game's behaviour classes to the text names under which a registry knows them, in a
 * single function that has to run before anything looks up one of these classes by name.
 */
#include "game/GameClasses.h"

#include "game/ads/Ads_Manager.h"
#include "game/field/AnimalWander.h"
#include "game/field/FamerTrigger.h"
#include "game/field/KillAnimals.h"
#include "game/field/PlayerCollision.h"
#include "game/field/StartEnemies.h"
#include "game/field/ToolsTrigger.h"
#include "game/field/rotator.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/timecontrol.h"
#include "game/menu/GUIManager.h"
#include "game/services/ANALYTICS.h"
#include "game/services/ShareBtn.h"
#include "game/shell/splashLoading.h"

// The text is independent of the C++ name, so renaming a class must leave its string alone or
// scene data no longer matches. That holds for spellings such as FamerTrigger and the lower-case
// rotator as well.
void registerGameClasses(qb::ClassRegistry& registry) {
    registry.add<Ads_Manager>("Ads_Manager");
    registry.add<ANALYTICS>("ANALYTICS");
    registry.add<ShareBtn>("ShareBtn");
    registry.add<splashLoading>("splashLoading");
    registry.add<GUIManager>("GUIManager");
    registry.add<GameManager>("GameManager");
    registry.add<LevelManager>("LevelManager");
    registry.add<timecontrol>("timecontrol");
    registry.add<ToolsTrigger>("ToolsTrigger");
    registry.add<PlayerCollision>("PlayerCollision");
    registry.add<rotator>("rotator");
    registry.add<KillAnimals>("KillAnimals");
    registry.add<StartEnemies>("StartEnemies");
    registry.add<AnimalWander>("AnimalWander");
    registry.add<FamerTrigger>("FamerTrigger");
}
