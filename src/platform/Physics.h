#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace qb {

class RigidBody : public Component {
public:
    bool isKinematic = false;   // physics does not move a kinematic body
    float mass = 1;
    static constexpr std::string_view kKind = "rigidbody";
    std::string_view kindName() const override { return kKind; }
};

// A collider is a solid or a trigger volume; only enabled colliders take part in contacts.
class Collider : public Component {
public:
    bool isTrigger = false;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);   // physics hears of it at once

private:
    bool enabled_ = true;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Vec3 center;
    static constexpr std::string_view kKind = "box";
    std::string_view kindName() const override { return kKind; }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center;
    static constexpr std::string_view kKind = "sphere";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
