#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"

#include <cstdint>

// A penned animal: it ambles between spots of its pen, pausing to graze, and trots away from
// the chaser when it comes close. It never leaves the pen's area, and stands still once its box
// collider is off (it has been caught).
class AnimalWander : public qb::Behaviour {
public:
    qb::SceneObject chaser;       // the machine it keeps away from
    qb::Vec3 penMin;              // the pen's area, x and z, in the parent's frame
    qb::Vec3 penMax;
    float walkSpeed = 0.8f;       // metres per second
    float fleeSpeed = 2.2f;
    float fleeRadius = 8;         // how close the chaser comes before it trots off

    void onFirstFrame() override;
    void onEveryFrame() override;

    static void reflect(qb::ClassBuilder<AnimalWander>& c);

private:
    float random01();
    void pickSpot(qb::Vec3 from);
    bool fleeDirection(qb::Vec3 at, qb::Vec3& direction) const;
    qb::Vec3 keptInPen(qb::Vec3 at) const;

    std::uint32_t seed_ = 1;
    qb::Vec3 spot_;
    float pause_ = 0;
};
