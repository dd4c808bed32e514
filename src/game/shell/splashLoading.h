#pragma once
#include "platform/Behaviour.h"
#include "platform/Reflection.h"

// The splash scene's controller: keeps the splash up for a while, then brings up the menu.
class splashLoading : public qb::Behaviour {
public:
    void onFirstFrame() override;

    static void reflect(qb::ClassBuilder<splashLoading>& c);

private:
    void loadScene();
};
