#pragma once
// One level as the bot plays it: it looks at what the level holds, picks the job that fits,
// and holds the controls every frame, getting itself free when it sticks against something.
#include "autoplay/Cab.h"
#include "autoplay/Job.h"
#include "autoplay/LevelSurvey.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qb {
class Engine;
}

namespace qb::autoplay {

class LevelPlay {
public:
    explicit LevelPlay(Engine& engine);

    // Holds the controls for this frame.
    void drive();
    // "field", or "walk+field" when the level began on foot.
    std::string kindLabel() const;
    // Whether the driven body is held still by the level (waiting for the gas, or done).
    bool held() const;
    // Patches of the level's field worked so far, and the times the body ran into a solid.
    int patchesWorked() const;
    int bumps() const { return bumps_; }

private:
    void look();
    bool free() const;
    void countBumps();

    Engine& engine_;
    LevelKind kind_ = LevelKind::Unknown;      // the level's own kind (a walk first is not it)
    bool walked_ = false;
    std::vector<SceneObject> patches_;
    std::optional<Cab> cab_;
    std::unique_ptr<Job> job_;
    std::deque<std::pair<double, P2>> trail_;   // the body's recent places, by game time
    float speed_ = 0;
    double stuckSince_ = -1;
    double freeingUntil_ = -1;
    std::optional<bool> touching_;   // unknown until the body is first looked at
    int bumps_ = 0;
};

} // namespace qb::autoplay
