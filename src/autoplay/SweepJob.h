#pragma once
// Taking the tool over each of a set of things in turn, the quickest to reach first: the
// animals of a hunt, or the patches a field's lanes left. Something still there after a pass
// was driven over it waits until the others have had their turn. One that runs is chased:
// the body heads for where it will be and drives on through, so the tool behind comes over it.
#include "autoplay/Job.h"

#include <optional>
#include <vector>

namespace qb::autoplay {

class SweepJob : public Job {
public:
    explicit SweepJob(std::vector<SceneObject> targets) : targets_(std::move(targets)) {}
    bool next(Cab& cab) override;
    bool stale(const Cab& cab) const override;

private:
    SceneObject choose(const Cab& cab);
    // The way to run down a moving target, if the way on past it is clear.
    std::optional<std::vector<P2>> chase(const Cab& cab, P2 at, P2 velocity) const;

    std::vector<SceneObject> targets_;
    std::vector<SceneObject> missed_;   // passed over, and still there
    SceneObject chased_;
    P2 chasedAt_;                       // where it was when its leg was planned
    double plannedAt_ = 0;
    bool chasing_ = false;
    P2 runIn_, runOut_;                 // the chase's last straight: to where the target will be, and on
    float reach_ = 1;                   // how far beside that line the tool still takes the target
};

} // namespace qb::autoplay
