#pragma once
// Rounding up animals: the tool is taken over each one in turn, the nearest first.
#include "autoplay/Job.h"

#include <vector>

namespace qb::autoplay {

class HuntJob : public Job {
public:
    explicit HuntJob(std::vector<SceneObject> creatures) : creatures_(std::move(creatures)) {}
    bool next(Cab& cab) override;
    bool stale(const Cab& cab) const override;

private:
    std::vector<SceneObject> creatures_;
    SceneObject chased_;
    P2 chasedAt_;
};

} // namespace qb::autoplay
