#pragma once
#include "platform/ObjectId.h"

#include <string_view>

namespace qb {

class SceneObject;

// Base of everything attached to a scene object. The engine owns components; game code holds
// SceneObject or Ref handles, never pointers across frames.
class Component {
public:
    virtual ~Component() = default;
    SceneObject sceneObject() const;
    ObjectId ownerId() const { return owner_; }
    // The kind's name in scene data and in the driver ("text", "audio", ...): each kind declares
    // it once as `kKind`, which the scene loader's table of kinds reads too.
    virtual std::string_view kindName() const = 0;

private:
    friend class World;
    ObjectId owner_;
};

} // namespace qb
