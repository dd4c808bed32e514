#pragma once
// Working a field in lanes. The body always faces so that its tool lies toward the far side of
// the field: each lane is driven in with the tool leading, so it reaches the last row even
// where a fence stops the body, and out again with the tool trailing, drifting across to the
// next lane. The lanes are laid anew over the patches still to work after every pass, each
// only as far as the body can go before something stands in its way. What no lane reaches (the
// far side of a pond, the patches round a pole) is then swept patch by patch.
#include "autoplay/Job.h"
#include "autoplay/SweepJob.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qb::autoplay {

class FieldJob : public Job {
public:
    FieldJob(const Cab& cab, std::vector<SceneObject> patches);
    bool next(Cab& cab) override;
    bool stale(const Cab& cab) const override { return leftovers_ && leftovers_->stale(cab); }

private:
    struct Lane {
        float across = 0;                  // of its middle line, in the field's frame
        float nearest = 0, farthest = 0;   // the extent along it of the patches it reaches
        int patches = 0;                   // that it reaches
    };
    struct FieldPoint {
        float across, along;
    };
    FieldPoint toField(P2 at) const;
    P2 toWorld(float across, float along) const;
    std::vector<SceneObject> left() const;
    std::optional<Lane> nextLane(const Cab& cab) const;
    // Along the lane, where the body stands to begin a pass, and the farthest it may go.
    float entry(const Lane& lane) const;
    float farthest(const Cab& cab, const Lane& lane, float wanted) const;
    // The part of the lane the body reaches, and the patches in it.
    void reachable(const Cab& cab, Lane& lane, const std::vector<FieldPoint>& patches) const;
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
    std::size_t leftBefore_ = SIZE_MAX;   // patches to work when the last lane was begun
    int idleLanes_ = 0;            // lanes in a row that worked nothing
    std::optional<SweepJob> leftovers_;
};

} // namespace qb::autoplay
