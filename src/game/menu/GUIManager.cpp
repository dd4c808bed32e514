#include "game/menu/GUIManager.h"

// The menu's body arrives with the menu scene.
void GUIManager::Store200CoinsReward() {}
void GUIManager::Store500CoinsReward() {}
void GUIManager::Store1000CoinsReward() {}

void GUIManager::reflect(qb::ClassBuilder<GUIManager>& c) {
    c.staticField("totalLevel", &GUIManager::totalLevel);
    c.staticField("isAppOpen", &GUIManager::isAppOpen);
    c.instance(&GUIManager::instance);
}
