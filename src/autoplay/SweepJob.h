#pragma once
// Taking the tool over each of a set of things in turn, the quickest to reach first: the
// animals of a hunt, or the patches a field's lanes left. Something still there after a pass
// was driven over it waits until the others have had their turn.
#include "autoplay/Job.h"

#include <vector>

namespace qb::autoplay {

class SweepJob : public Job {
public:
    explicit SweepJob(std::vector<SceneObject> targets) : targets_(std::move(targets)) {}
    bool next(Cab& cab) override;
    bool stale(const Cab& cab) const override;
    // Whether any target is still there.
    bool anyLeft() const;

private:
    std::vector<SceneObject> targets_;
    std::vector<SceneObject> missed_;   // passed over, and still there
    SceneObject chased_;
    P2 chasedAt_;
};

} // namespace qb::autoplay
