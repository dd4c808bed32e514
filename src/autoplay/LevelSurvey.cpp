/*
 * Walks the active objects of the world from its roots and sorts them into the lists of a
 * LevelSurvey, from which the level's kind is read. Each object is filed by its components, tag
 * and behaviour before its children are visited. The result is a snapshot that does not follow
 * later changes in the scene.
 */
#include "autoplay/LevelSurvey.h"

#include "autoplay/WorldReading.h"

#include "engine/Engine.h"

#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Vehicle.h"

namespace qb::autoplay {
namespace {

// The farmer's meeting point is the trigger the farmer is sent to.
constexpr std::string_view kMeetingClass = "FamerTrigger";

class Surveyor {
public:
    Surveyor(Engine& engine, LevelSurvey& out) : engine_(engine), out_(out) {}

    void visit(ObjectId id) {
        const ObjectRecord& record = engine_.world().get(id);
        // An inactive object ends the descent, so its children are left out even when they are
        // marked active themselves.
        if (!record.activeSelf) return;
        look(SceneObject(id), *record.tag);
        for (ObjectId child : record.children) visit(child);
    }

private:
    void look(SceneObject object, const std::string& tag) {
        if (auto* vehicle = object.tryGet<Vehicle>(); vehicle && object.has<RigidBody>()) {
            // The first vehicle found is kept unless one on foot turns up, so the order of the
            // scene does not decide between farmer and tractor.
            if (!out_.steered || vehicle->onFoot) out_.steered = object;
        }
        // The steered body is chosen before this test, so it need not be touchable itself.
        if (!touchable(object)) return;
        if (tag == "Grass" || tag == "Wheat") out_.patches.push_back(object);
        else if (tag == "Coin") out_.coins.push_back(object);
        else if (tag == "Creature") out_.creatures.push_back(object);
        else if (tag == "Finish") out_.finishes.push_back(object);
        // Outside the chain of tags: one object may be a coin, a meeting point and a solid at
        // once.
        if (findBehaviour(object, kMeetingClass)) out_.meetingPoints.push_back(object);
        if (standingSolid(object)) {
            if (auto box = colliderBox(object)) out_.solids.push_back(*box);
        }
    }

    Engine& engine_;
    LevelSurvey& out_;
};

} // namespace

std::string_view kindName(LevelKind kind) {
    switch (kind) {
    case LevelKind::Walk: return "walk";
    case LevelKind::Field: return "field";
    case LevelKind::Hunt: return "hunt";
    case LevelKind::Drive: return "drive";
    case LevelKind::Unknown: break;
    }
    return "?";
}

LevelKind LevelSurvey::kind() const {
    // Being on foot comes first, since the field or finish may already be there while the farmer
    // still walks.
    if (steered && steered.get<Vehicle>().onFoot) return LevelKind::Walk;
    if (!patches.empty()) return LevelKind::Field;
    if (!creatures.empty()) return LevelKind::Hunt;
    if (!finishes.empty()) return LevelKind::Drive;
    return LevelKind::Unknown;
}

LevelSurvey surveyLevel(Engine& engine) {
    LevelSurvey out;
    Surveyor surveyor(engine, out);
    for (ObjectId root : engine.world().roots()) surveyor.visit(root);
    return out;
}

} // namespace qb::autoplay
