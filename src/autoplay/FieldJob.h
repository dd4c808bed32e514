#pragma once
// Working a field in lanes. The body always faces so that its tool lies toward the far side of
// the field: each lane is driven in with the tool leading, so it reaches the last row even
// where a fence stops the body, and out again with the tool trailing, drifting across to the
// next lane. The lanes are laid anew over the patches still to work after every pass.
#include "autoplay/Job.h"

#include <optional>
#include <vector>

namespace qb::autoplay {

class FieldJob : public Job {
public:
    FieldJob(const Cab& cab, std::vector<SceneObject> patches);
    bool next(Cab& cab) override;

private:
    struct Lane {
        float across = 0;              // of its middle line, in the field's frame
        float nearest = 0, farthest = 0;   // the patches' extent along it
    };
    struct FieldPoint {
        float across, along;
    };
    FieldPoint toField(P2 at) const;
    P2 toWorld(float across, float along) const;
    std::optional<Lane> nextLane(P2 from) const;
    // Along the lane, where the body stands to begin a pass, and the farthest it may go.
    float entry(const Lane& lane) const;
    float farthest(const Cab& cab, const Lane& lane) const;
    void passIn(Cab& cab, const Lane& lane);
    void passOut(Cab& cab, const Lane& lane);

    std::vector<SceneObject> patches_;
    P2 origin_, along_, across_;  // the field's frame: lanes run along `along_`
    float patchHalf_ = 1;
    float toolAhead_ = 0;          // the tool's reach along the lane from the body's middle
    float toolHalfLength_ = 0;
    float reach_ = 1;              // a lane covers patches this far from its middle line
    float bodyHeading_ = 0;        // the body's heading on every pass
    Gear in_ = Gear::Forward, out_ = Gear::Reverse;
    int turnsLeft_ = 0;            // legs of turning the body round before the first lane
    std::optional<Lane> worked_;   // the lane just driven in, to come out of
};

} // namespace qb::autoplay
