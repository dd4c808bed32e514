/*
 * Writes scene objects and codec values into an Answer. value() descends through lists and
 * objects, and where it meets a reference to a live object it opens a nested object and has
 * object() fill it. object() never calls value(): behaviours appear by class name without their
 * fields, so objects that refer to each other can't cause endless recursion.
 */
#include "driver/ObjectReport.h"

#include "engine/World.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Text.h"
#include "platform/Vehicle.h"

namespace qb {
namespace {

void vec3(Answer& out, std::string_view name, Vec3 v) { out.key(name).openList().value(v.x).value(v.y).value(v.z).closeList(); }

// The components a report shows, the first of each kind, found in one walk.
struct Shown {
    // Sorts each component by type in a single pass. Colliders are summed up instead of kept: with
    // one disabled and one enabled, `colliderOn` ends up true.
    explicit Shown(const SceneObject& object) {
        for (const auto& component : object.components()) {
            Component* c = component.get();
            if (auto* collider = dynamic_cast<const Collider*>(c)) {
                anyCollider = true;
                colliderOn = colliderOn || collider->enabled();
            } else if (dynamic_cast<const Behaviour*>(c)) {
                // Behaviours are skipped because object() lists them itself, at the end of the
                // report.
                continue;
            } else {
                // The chain stops at the first type that matches, whether or not its slot was
                // still free.
                firstOf(text, c) || firstOf(image, c) || firstOf(audio, c) || firstOf(animator, c) || firstOf(animation, c) ||
                    firstOf(body, c) || firstOf(particles, c) || firstOf(chase, c);
            }
        }
    }
    // Returns whether the type matched, not whether the slot was filled: a second Text returns
    // true and leaves the first in place.
    template <class T> static bool firstOf(const T*& slot, Component* component) {
        auto* match = dynamic_cast<const T*>(component);
        if (match && !slot) slot = match;
        return match != nullptr;
    }

    // These point into the object's own components and own nothing, so they must not outlive them.
    // Null means the object has no such component.
    const Text* text = nullptr;
    const Image* image = nullptr;
    const AudioSource* audio = nullptr;
    const Animator* animator = nullptr;
    const LegacyAnimation* animation = nullptr;
    const RigidBody* body = nullptr;
    const ParticleSystem* particles = nullptr;
    const ChaseCamera* chase = nullptr;
    bool anyCollider = false;
    bool colliderOn = false;
};

} // namespace

// Writes members without braces, so the caller must have an object open: for `get` they land
// beside "ok", while value() opens a nested one first.
void ObjectReport::object(SceneObject object, Answer& out) const {
    out.add("id", object.id().serial);
    out.add("name", object.name());
    out.add("tag", object.tag());
    out.add("active", object.activeSelf());
    out.add("visible", object.activeInHierarchy());
    vec3(out, "position", object.position());
    vec3(out, "euler", object.eulerAngles());
    out.add("children", object.childCount());
    const Shown shown(object);
    // A member is left out when its component is absent, so "collider" being false means there are
    // colliders but none is enabled.
    if (shown.text) out.add("text", shown.text->text);
    if (shown.image) out.add("fill", shown.image->fill());
    if (shown.audio) out.add("volume", shown.audio->volume).list("sounds", shown.audio->played());
    if (shown.animator) out.add("state", shown.animator->state());
    if (shown.animation) out.add("clip", shown.animation->lastClip());
    if (shown.body) out.add("kinematic", shown.body->isKinematic);
    if (shown.anyCollider) out.add("collider", shown.colliderOn);
    if (shown.particles) out.add("particles", shown.particles->timesPlayed());
    if (shown.chase) out.key("chase").openObject().add("distance", shown.chase->distance).add("autoFocus", shown.chase->autoFocus).closeObject();
    out.key("behaviours").openList();
    for (const auto& component : object.components()) {
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get())) out.value(behaviour->classInfo().name);
    }
    out.closeList();
}

// Lists and objects are walked here instead of being handed whole to Answer, which would write a
// "$object" reference as plain data and not as the object it stands for.
void ObjectReport::value(const Json& value, Answer& out) const {
    if (value.is_array()) {
        out.openList();
        for (const Json& entry : value) this->value(entry, out);
        out.closeList();
    } else if (value.is_object()) {
        auto reference = value.find("$object");
        // Only an object whose single member is "$object" with an unsigned number counts as a
        // reference, such as {"$object": 7}. With a second member beside it, it is written out as
        // ordinary data.
        if (reference != value.end() && value.size() == 1 && reference->is_number_unsigned()) {
            SceneObject found(world_.find(reference->get<std::uint64_t>()));
            if (found.alive()) {
                out.openObject();
                object(found, out);
                out.closeObject();
            } else {
                // A reference to an object that is no longer alive reads as null.
                out.null();
            }
            return;
        }
        out.openObject();
        // key() returns the same Answer, so the nested call writes its value right after the name.
        for (const auto& [key, entry] : value.items()) this->value(entry, out.key(key));
        out.closeObject();
    } else {
        out.value(value);
    }
}

} // namespace qb
