#pragma once
// Whether a field tool works, as the world tells it: a field patch whose trigger goes off has
// just been worked by the tool (crops and grass), and a tool's working effect shows while it
// works a field area. Nothing is searched for: it keeps the particle systems it is told of and
// hears of collider switches.
#include "engine/WorldListener.h"

#include "platform/ObjectId.h"

#include <vector>

namespace qb {

class World;

class FieldWork : public WorldListener {
public:
    // How long a worked patch keeps the tool sounding, in seconds of the game's clock.
    static constexpr double kHold = 0.4;

    explicit FieldWork(World& world);
    ~FieldWork() override;
    FieldWork(const FieldWork&) = delete;
    FieldWork& operator=(const FieldWork&) = delete;

    // Once a frame, with the game's clock.
    bool working(double now);

    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;
    void hierarchyChanged(ObjectId) override { recount_ = true; }
    void switched(ObjectId id, Component& component) override;

private:
    bool effectShown() const;

    World& world_;
    std::vector<ObjectId> effects_;   // objects with a particle system
    bool recount_ = true;
    bool shown_ = false;
    bool worked_ = false;             // a patch was worked since the last frame
    double lastWorked_ = -kHold;
};

} // namespace qb
