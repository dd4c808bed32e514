#pragma once
#include "platform/Behaviour.h"
#include "platform/Instance.h"
#include "platform/Reflection.h"

// The menu scene's controller.
class GUIManager : public qb::Behaviour {
public:
    static inline qb::Instance<GUIManager> instance;
    // The number of levels, set at every menu start; 0 until the menu has started in this run.
    static inline int totalLevel = 0;
    // Set from process start until the first menu start has asked for the app-open ad.
    static inline bool isAppOpen = true;

    void Store200CoinsReward();
    void Store500CoinsReward();
    void Store1000CoinsReward();

    static void reflect(qb::ClassBuilder<GUIManager>& c);
};
