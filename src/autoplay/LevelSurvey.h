#pragma once
// One look over the shown world at the start of a level: what there is to do, and what stands
// in the way. The kind of level follows from what is there.
#include "autoplay/Ground.h"

#include "platform/SceneObject.h"

#include <string_view>
#include <vector>

namespace qb {
class Engine;
}

namespace qb::autoplay {

enum class LevelKind { Walk, Field, Hunt, Drive, Unknown };
std::string_view kindName(LevelKind kind);

struct LevelSurvey {
    SceneObject steered;                    // what the keys drive now: the farmer on foot, else the vehicle
    std::vector<SceneObject> patches;       // field patches to work
    std::vector<SceneObject> coins;
    std::vector<SceneObject> creatures;
    std::vector<SceneObject> finishes;
    std::vector<SceneObject> meetingPoints; // where a walking farmer hands over
    std::vector<GroundBox> solids;

    LevelKind kind() const;
};

LevelSurvey surveyLevel(Engine& engine);

} // namespace qb::autoplay
