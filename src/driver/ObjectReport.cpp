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

Answer vec3(Vec3 v) { return Answer::array({v.x, v.y, v.z}); }

void addColliderState(const SceneObject& object, Answer& out) {
    bool any = false;
    bool enabled = false;
    for (const auto& component : object.components()) {
        if (auto* collider = dynamic_cast<const Collider*>(component.get())) {
            any = true;
            enabled = enabled || collider->enabled();
        }
    }
    if (any) out["collider"] = enabled;
}

} // namespace

Answer ObjectReport::object(SceneObject object) const {
    Answer out;
    out["id"] = object.id().serial;
    out["name"] = object.name();
    out["tag"] = object.tag();
    out["active"] = object.activeSelf();
    out["visible"] = object.activeInHierarchy();
    out["position"] = vec3(object.position());
    out["euler"] = vec3(object.eulerAngles());
    out["children"] = object.childCount();
    if (auto* text = object.tryGet<Text>()) out["text"] = text->text;
    if (auto* image = object.tryGet<Image>()) out["fill"] = image->fill();
    if (auto* audio = object.tryGet<AudioSource>()) {
        out["volume"] = audio->volume;
        out["sounds"] = audio->played();
    }
    if (auto* animator = object.tryGet<Animator>()) out["state"] = animator->state();
    if (auto* animation = object.tryGet<LegacyAnimation>()) out["clip"] = animation->lastClip();
    if (auto* body = object.tryGet<RigidBody>()) out["kinematic"] = body->isKinematic;
    addColliderState(object, out);
    if (auto* particles = object.tryGet<ParticleSystem>()) out["particles"] = particles->timesPlayed();
    if (auto* chase = object.tryGet<ChaseCamera>()) out["chase"] = {{"distance", chase->distance}, {"autoFocus", chase->autoFocus}};
    Answer behaviours = Answer::array();
    for (const auto& component : object.components()) {
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get())) behaviours.push_back(behaviour->classInfo().name);
    }
    out["behaviours"] = std::move(behaviours);
    return out;
}

Answer ObjectReport::value(const Json& value) const {
    if (value.is_array()) {
        Answer out = Answer::array();
        for (const Json& entry : value) out.push_back(this->value(entry));
        return out;
    }
    if (value.is_object()) {
        auto reference = value.find("$object");
        if (reference != value.end() && value.size() == 1 && reference->is_number_unsigned()) {
            SceneObject found(world_.find(reference->get<std::uint64_t>()));
            return found.alive() ? object(found) : Answer(nullptr);
        }
        Answer out = Answer::object();
        for (const auto& [key, entry] : value.items()) out[key] = this->value(entry);
        return out;
    }
    return Answer(value);
}

} // namespace qb
