#pragma once
#include "platform/Behaviour.h"
#include "platform/Reflection.h"

// Spins its object about its own vertical axis, at the same speed at any frame rate.
class rotator : public qb::Behaviour {
public:
    void onEveryFrame() override;

    static void reflect(qb::ClassBuilder<rotator>& c);
};
