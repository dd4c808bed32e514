#pragma once
#include "platform/ObjectId.h"

#include <string_view>

namespace qb {

class GameObject;

// Base of everything attached to a scene object. The engine owns components; game code holds
// GameObject or Ref handles, never pointers across frames.
class Component {
public:
    virtual ~Component() = default;
    GameObject gameObject() const;
    ObjectId ownerId() const { return owner_; }
    // The kind's name in scene data and in the driver ("text", "audio", ...).
    virtual std::string_view kindName() const = 0;

private:
    friend class World;
    ObjectId owner_;
};

} // namespace qb
