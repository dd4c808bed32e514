#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Instance.h"
#include "platform/List.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Text.h"

// States how many creatures a hunting level holds: the length of `Enemy` becomes the count that
// KillAnimals takes down.
class StartEnemies : public qb::Behaviour {
public:
    qb::List<qb::SceneObject> Enemy;   // only its length is used
    qb::Ref<qb::Text> EnemyLeft;        // the display's count of creatures still to clear
    static inline int EnemyCount = 0;  // creatures still to clear; outlives the scene
    static inline qb::Instance<StartEnemies> instance;

    void onCreate() override;
    void onFirstFrame() override;

    // Shows the count on the display, which the hunt brings out.
    void showLeft();

    static void reflect(qb::ClassBuilder<StartEnemies>& c);
};
