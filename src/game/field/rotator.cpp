/*
 * Turns the object about its y axis by 20 degrees a second; a 0.05 second frame adds 1 degree.
 */
#include "game/field/rotator.h"

#include "platform/Time.h"

namespace {

constexpr float kDegreesPerSecond = 20;

} // namespace

void rotator::onEveryFrame() {
    sceneObject().rotate({0, kDegreesPerSecond * qb::Time::delta(), 0});
}

void rotator::reflect(qb::ClassBuilder<rotator>& c) { c.hooks({.catchAll = true}); }
