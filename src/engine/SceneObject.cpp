/*
 * Implements the object handle that the rest of the program passes around: it keeps an id and
 * looks up the record behind it on each call, in the world of the current engine. Plain reads come
 * straight from that record, while most changes go through the World or Engine so that those can
 * react to them. Positions and rotations are stored relative to the parent, so the world-space
 * setters convert their argument into the parent's space first.
 */
#include "platform/SceneObject.h"

#include "engine/Engine.h"

#include "platform/Physics.h"

#include <cxxabi.h>

namespace qb {
namespace {

World& world() { return Engine::current().world(); }
ObjectRecord& record(ObjectId id) { return world().get(id); }

// The demangled name is a malloc'd buffer that the caller must free; on failure it is null, which
// free accepts, and the raw type name is used instead. A leading "qb::" is cut, so "qb::Collider"
// reads "Collider".
std::string readableType(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    if (out.rfind("qb::", 0) == 0) out.erase(0, 4);
    return out;
}

} // namespace

SceneObject Component::sceneObject() const { return SceneObject(owner_); }

void Collider::setEnabled(bool enabled) {
    // Setting the same value again stops here, so the world hears of real switches and not of
    // repeats.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Engine::running()) world().switched(ownerId(), *this);
}

// The running check comes first because world() goes through Engine::current(); with no engine
// running, the answer is simply false.
bool SceneObject::alive() const { return Engine::running() && world().alive(id_); }
const std::string& SceneObject::name() const { return record(id_).name; }
const std::string& SceneObject::tag() const { return *record(id_).tag; }
void SceneObject::setTag(std::string tag) const { world().setTag(id_, tag); }

void SceneObject::setActive(bool active) const { Engine::current().setActive(id_, active); }
bool SceneObject::activeSelf() const { return record(id_).activeSelf; }
bool SceneObject::activeInHierarchy() const { return world().activeInHierarchy(id_); }

SceneObject SceneObject::parent() const { return SceneObject(record(id_).parent); }
int SceneObject::childCount() const { return static_cast<int>(record(id_).children.size()); }

SceneObject SceneObject::child(int index) const {
    const auto& children = record(id_).children;
    // The sign is tested before the cast, so a negative index is refused as such. With 3 children,
    // 0 to 2 are accepted.
    if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
        throw IndexOutOfRange("child " + std::to_string(index) + " of '" + name() + "', which has " +
                              std::to_string(children.size()));
    }
    return SceneObject(children[static_cast<std::size_t>(index)]);
}

SceneObject SceneObject::find(std::string_view path) const { return SceneObject(world().findChild(id_, path)); }
void SceneObject::setParent(SceneObject parent) const {
    // The move must come first, so that the step below finds the object under its new parent.
    world().setParent(id_, parent.id_);
    // Taken out of a switched-off part of the scene, it comes alive as a switch would make it.
    Engine::current().createBehaviours(id_);
}

Vec3 SceneObject::localPosition() const { return record(id_).localPosition; }
void SceneObject::setLocalPosition(Vec3 p) const { world().setLocalPosition(id_, p); }
Vec3 SceneObject::position() const { return world().worldPosition(id_); }

// Undoes the parent's pose in reverse: subtract its position, turn back its rotation, divide by
// its scale. With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as (14 -
// 10) / 2 = 2.
void SceneObject::setPosition(Vec3 p) const {
    World& w = world();
    const ObjectRecord& self = w.get(id_);
    if (!self.parent.assigned()) {
        w.setLocalPosition(id_, p);
        return;
    }
    const WorldPose& up = w.worldPose(self.parent);
    Vec3 local = up.rotation.inverse().rotate(p - up.position);
    // A parent scaled to 0 on an axis has no inverse there; the local coordinate becomes 0 instead
    // of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    w.setLocalPosition(id_, {safeDiv(local.x, up.scale.x), safeDiv(local.y, up.scale.y), safeDiv(local.z, up.scale.z)});
}

// Rotation is stored as a quaternion, so the angles read back may differ from the ones set while
// describing the same rotation.
Vec3 SceneObject::localEulerAngles() const { return record(id_).localRotation.toEuler(); }
void SceneObject::setLocalEulerAngles(Vec3 e) const { world().setLocalRotation(id_, Quat::fromEuler(e)); }
Vec3 SceneObject::eulerAngles() const { return world().worldRotation(id_).toEuler(); }
Quat SceneObject::rotation() const { return world().worldRotation(id_); }

void SceneObject::setEulerAngles(Vec3 e) const {
    World& w = world();
    const ObjectRecord& self = w.get(id_);
    if (!self.parent.assigned()) {
        w.setLocalRotation(id_, Quat::fromEuler(e));
        return;
    }
    // World rotation is parent times local, so the local part is the parent's inverse times the
    // wanted rotation. Normalizing keeps rounding errors from building up.
    w.setLocalRotation(id_, (w.worldRotation(self.parent).inverse() * Quat::fromEuler(e)).normalized());
}

void SceneObject::rotate(Vec3 degrees) const {
    // The extra turn is multiplied on the right, which applies it about the object's own axes
    // rather than the parent's.
    world().setLocalRotation(id_, (record(id_).localRotation * Quat::fromEuler(degrees)).normalized());
}

Vec3 SceneObject::localScale() const { return record(id_).localScale; }
void SceneObject::setLocalScale(Vec3 s) const { world().setLocalScale(id_, s); }

const std::vector<std::unique_ptr<Component>>& SceneObject::components() const { return record(id_).components; }

Component& SceneObject::addComponent(std::unique_ptr<Component> component) const {
    return Engine::current().attach(id_, std::move(component));
}

void SceneObject::failMissingComponent(const std::type_info& type) const {
    throw MissingComponent("'" + name() + "' has no " + readableType(type));
}

void SceneObject::destroy() const { Engine::current().destroy(id_); }

void SceneObject::keepAcrossLoads() const {
    World& w = world();
    // The mark goes on the root of the tree this object belongs to, not on the object itself.
    w.get(w.root(id_)).kept = true;
}

} // namespace qb
