#include "game/field/AnimalWander.h"

#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Time.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr float kArrived = 0.2f;     // metres from its spot that count as there
constexpr float kLeastPause = 1;     // seconds of grazing at a spot
constexpr float kPauseSpread = 2.5f;

float flatLength(qb::Vec3 v) { return std::hypot(v.x, v.z); }

// The chaser's place in the animal's parent frame, where the pen is written.
qb::Vec3 inParentFrame(qb::SceneObject animal, qb::Vec3 world) {
    const qb::SceneObject parent = animal.parent();
    if (!parent) return world;
    const qb::Quat turn = parent.rotation();
    const qb::Quat back{turn.w, -turn.x, -turn.y, -turn.z};
    return back.rotate(world - parent.position());
}

} // namespace

// Each animal draws its own spots, seeded by where it was placed, so a level plays the same
// every time.
void AnimalWander::onFirstFrame() {
    const qb::Vec3 at = sceneObject().localPosition();
    seed_ = std::bit_cast<std::uint32_t>(at.x) * 2654435761u ^ std::bit_cast<std::uint32_t>(at.z) * 40503u;
    if (seed_ == 0) seed_ = 1;
    spot_ = at;
    pause_ = kLeastPause * random01();
}

void AnimalWander::onEveryFrame() {
    const float dt = qb::Time::delta();
    if (dt <= 0) return;
    qb::SceneObject self = sceneObject();
    if (auto* box = self.tryGet<qb::BoxCollider>(); box && !box->enabled()) return;

    const qb::Vec3 at = self.localPosition();
    qb::Vec3 direction;
    float speed = fleeSpeed;
    if (!fleeDirection(at, direction)) {
        if (pause_ > 0) {
            pause_ -= dt;
            return;
        }
        const qb::Vec3 toSpot{spot_.x - at.x, 0, spot_.z - at.z};
        const float distance = flatLength(toSpot);
        if (distance < kArrived) {
            pickSpot(at);
            return;
        }
        direction = toSpot * (1 / distance);
        speed = std::min(walkSpeed, distance / dt);
    }
    const qb::Vec3 next = keptInPen({at.x + direction.x * speed * dt, at.y, at.z + direction.z * speed * dt});
    if (next == at) return;
    self.setLocalPosition(next);
    const qb::Vec3 euler = self.localEulerAngles();
    self.setLocalEulerAngles({euler.x, std::atan2(direction.x, direction.z) * qb::kRadToDeg, euler.z});
}

// Straight away from the chaser while it is near and about; false otherwise.
bool AnimalWander::fleeDirection(qb::Vec3 at, qb::Vec3& direction) const {
    if (!chaser || !chaser.activeInHierarchy()) return false;
    const qb::Vec3 from = inParentFrame(sceneObject(), chaser.position());
    const qb::Vec3 away{at.x - from.x, 0, at.z - from.z};
    const float distance = flatLength(away);
    if (!(distance < fleeRadius)) return false;
    if (distance > 1e-3f) {
        direction = away * (1 / distance);
    } else {
        const float heading = sceneObject().localEulerAngles().y / qb::kRadToDeg;
        direction = {std::sin(heading), 0, std::cos(heading)};
    }
    return true;
}

// Pressed against a side of the pen it slides along it, so a chased animal ends up at a fence
// where the machine can still reach it.
qb::Vec3 AnimalWander::keptInPen(qb::Vec3 at) const {
    return {std::clamp(at.x, std::min(penMin.x, penMax.x), std::max(penMin.x, penMax.x)), at.y,
            std::clamp(at.z, std::min(penMin.z, penMax.z), std::max(penMin.z, penMax.z))};
}

void AnimalWander::pickSpot(qb::Vec3 from) {
    const float x = penMin.x + (penMax.x - penMin.x) * random01();
    const float z = penMin.z + (penMax.z - penMin.z) * random01();
    spot_ = keptInPen({x, from.y, z});
    pause_ = kLeastPause + kPauseSpread * random01();
}

// xorshift: small, and the same on every machine.
float AnimalWander::random01() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void AnimalWander::reflect(qb::ClassBuilder<AnimalWander>& c) {
    c.field("chaser", &AnimalWander::chaser);
    c.field("penMin", &AnimalWander::penMin);
    c.field("penMax", &AnimalWander::penMax);
    c.field("walkSpeed", &AnimalWander::walkSpeed);
    c.field("fleeSpeed", &AnimalWander::fleeSpeed);
    c.field("fleeRadius", &AnimalWander::fleeRadius);
    c.hooks({.catchAll = true});
}
