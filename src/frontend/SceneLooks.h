#pragma once
// The looks and cameras of the world as the world tells of them, gathered into each frame's
// SceneFrame without walking the objects. A look at rest has its shapes placed in the world
// once, filed under the area of the field it stands in, and handed to each frame from there;
// whole areas out of sight are left out at once. A look whose object (or one above it) is given
// a pose is placed every frame instead, until it has stood still for a while; one that spins as
// drawn always is. A look is taken as it is when it comes to rest: its shapes do not change
// after. A placed shape leaves out the faces its object's solid boxes hide (EnclosedFaces).
#include "frontend/SceneBake.h"
#include "frontend/SceneFrame.h"

#include "engine/WorldListener.h"

#include "platform/ObjectId.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qb {

class Camera;
class Look;
class World;

class SceneLooks : public WorldListener {
public:
    // Frames a look must stand still to be kept placed again.
    static constexpr int kSettleFrames = 30;
    // The side of the square areas the still shapes are filed under, in metres.
    static constexpr float kAreaSize = 16;

    // Listens to `world` from now on, taking in the looks and cameras it holds already. The
    // shapes are drawn with `meshes`, which must outlive it.
    SceneLooks(World& world, const ShapeMeshes& meshes);
    ~SceneLooks() override;
    SceneLooks(const SceneLooks&) = delete;
    SceneLooks& operator=(const SceneLooks&) = delete;

    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;
    void hierarchyChanged(ObjectId root) override;
    void poseSet(ObjectId root) override;

    // The frame: the first active camera in the hierarchy as the view, and every shape of every
    // active look at its world pose, culled against that view (nothing is culled without one).
    // `clock` (seconds) turns the looks that spin as drawn.
    void collect(const ViewSettings& settings, double clock, SceneFrame& out);

    // For tests and figures: shapes kept placed, and objects whose looks are placed every frame.
    std::size_t stillShapes() const { return shapes_.size() - freeShapes_.size(); }
    std::size_t movingObjects() const { return movers_.size(); }

private:
    struct Held {
        std::vector<const Look*> looks;
        std::vector<std::uint32_t> shapes;   // its placed shapes, while it is at rest
        bool moving = false;
        bool spins = false;
        int settled = 0;   // frames since it was last given a pose, while moving
    };
    struct StillShape {
        Mat4 model;
        Color color;
        FaceMasks hidden{};
        Shape::Kind kind = Shape::Kind::Box;
        std::int64_t area = 0;
        Vec3 centre;
        float radius = 0;
    };
    struct Area {
        std::vector<std::uint32_t> shapes;
        Vec3 centre;
        float radius = 0;
        bool stale = false;   // its bounds are due to be found again
    };

    void take(ObjectId id, Component& component);
    void bringUpToDate();
    void unplace(Held& held);
    void place(ObjectId id, Held& held);
    void placeShape(const Shape& shape, const Mat4& model, const FaceMasks& hidden, std::int64_t area, Held& held);
    void boundArea(Area& area) const;
    void chooseCamera();
    void addMoving(ObjectId id, const Held& held, double clock, SceneFrame& out) const;

    World& world_;
    const ShapeMeshes& meshes_;
    std::unordered_map<ObjectId, Held> held_;
    std::unordered_set<ObjectId> movers_;
    std::vector<ObjectId> toPlace_;
    // Poses and activity change many times a frame, so they are only noted there, and matched
    // to the looks once a frame.
    std::unordered_set<ObjectId> posed_, changed_;
    std::vector<StillShape> shapes_;
    std::vector<std::uint32_t> freeShapes_;
    std::map<std::int64_t, Area> areas_;
    std::vector<std::pair<ObjectId, const Camera*>> cameras_;
    ObjectId camera_;
    bool cameraStale_ = true;
};

} // namespace qb
