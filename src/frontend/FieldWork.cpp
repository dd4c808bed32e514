/*
 * Tells each frame whether a field tool counts as working. Calls from the world leave only marks
 * behind: which objects carry particle systems, whether the effects need looking at again, and
 * whether a patch's trigger went off. working() takes the last two marks, clears them, and answers
 * from a shown effect or the hold time.
 */
#include "frontend/FieldWork.h"

#include "engine/World.h"

#include "platform/ParticleSystem.h"
#include "platform/Physics.h"

#include <algorithm>
#include <utility>

namespace qb {
namespace {

// The tags the field's patches carry.
bool isPatch(const ObjectRecord& record) { return *record.tag == "Wheat" || *record.tag == "Grass"; }

bool hasTrigger(const ObjectRecord& record) {
    return std::any_of(record.components.begin(), record.components.end(), [](const auto& component) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        return collider && collider->isTrigger;
    });
}

} // namespace

FieldWork::FieldWork(World& world) : world_(world) {
    world_.addListenerTakingIn(this);
}

// world_ is only a reference, so the world has to outlive this object.
FieldWork::~FieldWork() { world_.removeListener(this); }

void FieldWork::attached(ObjectId id, Component& component) {
    if (dynamic_cast<ParticleSystem*>(&component)) {
        effects_.push_back(id);
        recount_ = true;
    }
}

void FieldWork::removing(ObjectId id, Component& component) {
    if (dynamic_cast<ParticleSystem*>(&component)) {
        std::erase(effects_, id);
        recount_ = true;
    }
}

void FieldWork::switched(ObjectId id, Component& component) {
    const auto* collider = dynamic_cast<const Collider*>(&component);
    // Only a trigger that is now off counts; switching one on is ignored.
    if (!collider || !collider->isTrigger || collider->enabled()) return;
    if (const ObjectRecord* record = world_.tryGet(id); record && isPatch(*record)) worked_ = true;
}

// A working effect hangs below its tool, whose trigger volume does the work.
bool FieldWork::effectShown() const {
    return std::any_of(effects_.begin(), effects_.end(), [&](ObjectId id) {
        const ObjectRecord* record = world_.tryGet(id);
        if (!record || !record->activeInHierarchy || record->destroyPending) return false;
        const ObjectRecord* tool = world_.tryGet(record->parent);
        return tool && hasTrigger(*tool);
    });
}

bool FieldWork::working(double now) {
    // switched() is given no clock, so the patch is dated with this call's time. Worked at 10.0,
    // it keeps the answer true for calls before 10.4.
    if (std::exchange(worked_, false)) lastWorked_ = now;
    if (std::exchange(recount_, false)) shown_ = effectShown();
    return shown_ || now - lastWorked_ < kHold;
}

} // namespace qb
