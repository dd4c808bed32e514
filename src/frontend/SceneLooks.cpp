/*
 * Keeps the world's looks ready to draw, so that objects standing still cost little per frame.
 * Listener calls mostly just note what changed; collect brings it all up to date, then fills the
 * frame. Still shapes have their matrices worked out once and are filed by ground area, so a whole
 * area out of view is skipped with one test. Objects that spin or were lately moved are held as
 * movers and worked out anew each frame, until those without spin have settled and are filed
 * again.
 */
#include "frontend/SceneLooks.h"

#include "engine/World.h"

#include "platform/Camera.h"
#include "platform/Look.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

bool finite(const Mat4& m) {
    return std::all_of(m.m.begin(), m.m.end(), [](float v) { return std::isfinite(v); });
}

// The area's key from a place on the ground; bad or far-flung places share the edge areas.
std::int64_t areaOf(const Vec3& at) {
    auto cell = [](float v) {
        const float c = std::isfinite(v) ? std::floor(v / SceneLooks::kAreaSize) : 0.0f;
        return static_cast<std::int64_t>(std::clamp(c, -1.0e6f, 1.0e6f));
    };
    // Cells run from -1,000,000 to 1,000,000, so z spans about two million and can't reach into
    // the next x, four million away: cell (1, -1000000) gives 3,000,000, cell (0, 1000000) gives
    // 1,000,000. The clamp also keeps the cast to an integer in range.
    return cell(at.x) * 4'000'000 + cell(at.z);
}

// Where an object stands among its siblings, from its root down: depth-first order compares so.
std::vector<std::size_t> placeInHierarchy(const World& world, ObjectId id) {
    std::vector<std::size_t> steps;
    for (ObjectId at = id; at.assigned();) {
        const ObjectId parent = world.get(at).parent;
        const auto& siblings = parent.assigned() ? world.get(parent).children : world.roots();
        // The second child of the first root gets {0, 1}. That sorts after its parent's {0}, being
        // longer, and before the second root's {1}.
        steps.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
        at = parent;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

} // namespace

SceneLooks::SceneLooks(World& world, const ShapeMeshes& meshes) : world_(world), meshes_(meshes) {
    world_.addListenerTakingIn(this);
}

// The world holds a plain pointer to this object, so it has to be taken off before the object
// goes.
SceneLooks::~SceneLooks() { world_.removeListener(this); }

void SceneLooks::attached(ObjectId id, Component& component) { take(id, component); }

void SceneLooks::take(ObjectId id, Component& component) {
    if (auto* look = dynamic_cast<const Look*>(&component)) {
        Held& held = held_[id];
        // The shapes placed so far come out too, as the object is placed again as a whole: a new
        // box may hide faces of its older looks. Being queued twice does no harm, since placing
        // starts by unplacing.
        unplace(held);
        held.looks.push_back(look);
        // Placed at the next frame: a look made in code gets its shapes after it is attached.
        toPlace_.push_back(id);
    } else if (auto* camera = dynamic_cast<const Camera*>(&component)) {
        cameras_.emplace_back(id, camera);
        cameraStale_ = true;
    }
}

void SceneLooks::removing(ObjectId id, Component& component) {
    if (auto found = held_.find(id); found != held_.end() && std::erase(found->second.looks, &component) > 0) {
        unplace(found->second);
        if (found->second.looks.empty()) {
            held_.erase(found);
            // Must go together with the held_ entry, which the mover loops look up with at() and
            // which would throw if missing. An id left in toPlace_ is harmless: it is looked up
            // with find and skipped.
            movers_.erase(id);
        } else {
            toPlace_.push_back(id);
        }
    }
    if (std::erase_if(cameras_, [&](const auto& entry) { return entry.second == &component; }) > 0) cameraStale_ = true;
}

void SceneLooks::hierarchyChanged(ObjectId root) {
    changed_.insert(root);
    // Sibling order and active state decide which camera is chosen, so the choice is made again.
    cameraStale_ = true;
}

void SceneLooks::poseSet(ObjectId root) { posed_.insert(root); }

// Frees the object's slots for reuse and marks their areas for new bounds. An area left empty
// stays until bringUpToDate erases it.
void SceneLooks::unplace(Held& held) {
    for (std::uint32_t slot : held.shapes) {
        Area& area = areas_[shapes_[slot].area];
        std::erase(area.shapes, slot);
        area.stale = true;
        freeShapes_.push_back(slot);
    }
    held.shapes.clear();
}

void SceneLooks::place(ObjectId id, Held& held) {
    unplace(held);
    held.spins = std::any_of(held.looks.begin(), held.looks.end(), [](const Look* look) { return look->spin != 0; });
    // A spinning object can't be filed, as its matrices change with the clock, so it becomes a
    // mover and gets no slots.
    if (held.spins) {
        held.moving = true;
        movers_.insert(id);
        return;
    }
    const WorldPose& pose = world_.worldPose(id);
    // All the object's shapes go under the area of its own position, even those reaching past it;
    // the area's ball is fitted to the shapes, not to the ground square.
    const std::int64_t area = areaOf(pose.position);
    std::vector<std::pair<const Shape*, Mat4>> placed;
    std::vector<Mat4> solidBoxes;
    for (const Look* look : held.looks) {
        const Mat4 object = lookPose(pose, *look, 0);
        for (const Shape& shape : look->shapes) {
            placed.emplace_back(&shape, object.affineTimes(shapePose(shape)));
            // Only opaque boxes may hide faces. They are gathered from all the looks before the
            // second loop, because a box listed last can enclose a shape listed first.
            if (shape.kind == Shape::Kind::Box && shape.color.a >= 1) solidBoxes.push_back(placed.back().second);
        }
    }
    for (const auto& [shape, model] : placed) {
        placeShape(*shape, model, enclosedFaces(meshes_[static_cast<std::size_t>(shape->kind)], model, solidBoxes), area, held);
    }
}

void SceneLooks::placeShape(const Shape& shape, const Mat4& model, const FaceMasks& hidden, std::int64_t area, Held& held) {
    // A non-finite pose from bad data would draw garbage across the screen.
    if (!finite(model)) return;
    StillShape still;
    still.model = model, still.color = shape.color, still.hidden = hidden, still.kind = shape.kind, still.area = area;
    still.centre = model.column(3);
    still.radius = boundingRadius(model);

    std::uint32_t slot;
    if (!freeShapes_.empty()) {
        slot = freeShapes_.back();
        freeShapes_.pop_back();
        shapes_[slot] = still;
    } else {
        slot = static_cast<std::uint32_t>(shapes_.size());
        shapes_.push_back(still);
    }
    Area& filed = areas_[area];
    // The slot is recorded both in the area, for drawing, and in held, for unplacing; the two must
    // stay in step.
    filed.shapes.push_back(slot);
    filed.stale = true;
    held.shapes.push_back(slot);
}

// Fits a ball round the area's shapes: first a box for the centre, then the farthest reach from
// it. Two shapes of radius 1 at x 0 and 4 give a box from -1 to 5, centre 2 and radius 2 + 1 = 3.
void SceneLooks::boundArea(Area& area) const {
    area.stale = false;
    if (area.shapes.empty()) return;
    Vec3 low = shapes_[area.shapes.front()].centre, high = low;
    for (std::uint32_t slot : area.shapes) {
        const StillShape& s = shapes_[slot];
        low = {std::min(low.x, s.centre.x - s.radius), std::min(low.y, s.centre.y - s.radius), std::min(low.z, s.centre.z - s.radius)};
        high = {std::max(high.x, s.centre.x + s.radius), std::max(high.y, s.centre.y + s.radius), std::max(high.z, s.centre.z + s.radius)};
    }
    area.centre = (low + high) * 0.5f;
    area.radius = 0;
    for (std::uint32_t slot : area.shapes) {
        const StillShape& s = shapes_[slot];
        area.radius = std::max(area.radius, (s.centre - area.centre).length() + s.radius);
    }
}

// What the world told since the last frame, brought into the placed shapes and the moving ones.
void SceneLooks::bringUpToDate() {
    for (ObjectId root : posed_) {
        if (!world_.alive(root)) continue;
        world_.walk(root, [&](ObjectId id) {
            auto found = held_.find(id);
            if (found == held_.end()) return;
            Held& held = found->second;
            // Each new pose restarts the count, so an object moved every frame stays a mover
            // instead of being filed again and again.
            held.settled = 0;
            // One not placed yet is placed where it now stands.
            if (held.moving || held.shapes.empty()) return;
            unplace(held);
            held.moving = true;
            movers_.insert(id);
        });
    }
    posed_.clear();
    for (ObjectId root : changed_) {
        if (!world_.alive(root)) continue;
        world_.walk(root, [&](ObjectId id) {
            if (auto found = held_.find(id); found != held_.end() && !found->second.moving) {
                unplace(found->second);
                toPlace_.push_back(id);
            }
        });
    }
    changed_.clear();
    for (auto mover = movers_.begin(); mover != movers_.end();) {
        Held& held = held_.at(*mover);
        // The count goes up in the same call that reset it. If kSettleFrames were 3, the object
        // would be filed on the fourth call, counting the one that saw its last pose.
        if (!held.spins && ++held.settled > kSettleFrames) {
            held.moving = false;
            toPlace_.push_back(*mover);
            mover = movers_.erase(mover);
        } else {
            ++mover;
        }
    }
    for (ObjectId id : toPlace_) {
        auto found = held_.find(id);
        if (found == held_.end() || found->second.moving || !world_.alive(id) || world_.get(id).destroyPending) continue;
        unplace(found->second);
        // An inactive object stays unplaced, so it has no shapes to draw.
        if (world_.activeInHierarchy(id)) place(id, found->second);
    }
    toPlace_.clear();
    for (auto area = areas_.begin(); area != areas_.end();) {
        if (area->second.shapes.empty()) {
            area = areas_.erase(area);
            continue;
        }
        if (area->second.stale) boundArea(area->second);
        ++area;
    }
}

void SceneLooks::chooseCamera() {
    cameraStale_ = false;
    camera_ = {};
    std::vector<std::size_t> first;
    for (const auto& [id, camera] : cameras_) {
        if (!world_.alive(id) || !world_.activeInHierarchy(id)) continue;
        std::vector<std::size_t> place = placeInHierarchy(world_, id);
        // The earliest active camera in depth-first order wins; of two on one object, the one
        // taken in first. With none active, camera_ stays unassigned.
        if (!camera_.assigned() || place < first) {
            camera_ = id;
            first = std::move(place);
        }
    }
}

void SceneLooks::addMoving(ObjectId id, const Held& held, double clock, SceneFrame& out) const {
    const WorldPose& pose = world_.worldPose(id);
    for (const Look* look : held.looks) {
        const Mat4 object = lookPose(pose, *look, clock);
        for (const Shape& shape : look->shapes) {
            Mat4 model = object.affineTimes(shapePose(shape));
            if (!finite(model)) continue;
            // Movers go in without hidden faces, which are worked out only when an object is
            // filed.
            out.shapes[static_cast<std::size_t>(shape.kind)].push_back({model, shape.color});
        }
    }
}

void SceneLooks::collect(const ViewSettings& settings, double clock, SceneFrame& out) {
    bringUpToDate();
    if (cameraStale_) chooseCamera();
    out.clear();
    if (camera_.assigned()) {
        const WorldPose& pose = world_.worldPose(camera_);
        // The search finds an entry because camera_ was picked from this list, and adding or
        // removing a camera marks the choice stale.
        auto camera = std::find_if(cameras_.begin(), cameras_.end(), [&](const auto& c) { return c.first == camera_; });
        out.camera = CameraView{pose.position, pose.rotation, camera->second->fieldOfView, camera->second->background};
    }
    std::optional<ViewVolume> view;
    // Without a camera there is no view, so nothing is culled and the shapes keep detail 0.
    if (out.camera) view.emplace(*out.camera, settings);
    for (const auto& [key, area] : areas_) {
        if (view && view->outside(area.centre, area.radius)) {
            out.culled += area.shapes.size();
            continue;
        }
        for (std::uint32_t slot : area.shapes) {
            const StillShape& shape = shapes_[slot];
            out.shapes[static_cast<std::size_t>(shape.kind)].push_back({shape.model, shape.color, 0, shape.hidden});
        }
    }
    for (ObjectId id : movers_) {
        if (world_.activeInHierarchy(id)) addMoving(id, held_.at(id), clock, out);
    }
    // Tests the shapes one by one, movers included, and sets their detail; its count adds to that
    // of the areas skipped whole.
    if (view) view->cull(out);
}

} // namespace qb
