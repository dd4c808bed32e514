#pragma once
// What a system that keeps its own index of scene objects is told, so it never has to search
// the world for changes. Calls come from inside the change; a listener must not change the
// world in them.
#include "platform/ObjectId.h"

namespace qb {

class Component;

class WorldListener {
public:
    virtual ~WorldListener() = default;
    virtual void attached(ObjectId /*id*/, Component& /*component*/) {}
    // The component is still there, and its object still alive.
    virtual void removing(ObjectId /*id*/, Component& /*component*/) {}
    // Which of `root` and its descendants are active in the hierarchy, where `root` hangs, or
    // whether they are being destroyed may have changed.
    virtual void hierarchyChanged(ObjectId /*root*/) {}
    // The pose of `root`, and so the world poses below it, was set.
    virtual void poseSet(ObjectId /*root*/) {}
    // A switch of the component (a collider's enabled) was flipped.
    virtual void switched(ObjectId /*id*/, Component& /*component*/) {}
};

} // namespace qb
