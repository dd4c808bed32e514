#pragma once
// Where user-interface rectangles lie on the reference canvas, in what order they are drawn,
// and which button a click reaches. The order is kept: it is worked out again only after the
// world says that a rectangle came or went or that a hierarchy changed, never per hit test.
#include "engine/WorldListener.h"

#include "platform/Math.h"
#include "platform/SceneObject.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace qb {

class World;
class UiRect;

struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;   // top-left origin, y down
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

struct UiElement {
    ObjectId id;
    CanvasRect rect;
};

class UiSystem : public WorldListener {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Visible rectangles, back to front: roots by their order, children over their parents.
    // Places follow the rectangles' fields as they are now.
    std::vector<UiElement> drawOrder() const;
    // The button a click at `point` reaches, if any: the topmost visible button under it,
    // unless a blocking rectangle lies above it.
    std::optional<ObjectId> hit(Vec2 point) const;
    // Whether a player could click this button now (visible, interactable, not covered).
    bool clickable(ObjectId button) const;
    std::vector<ObjectId> clickableButtons() const;
    CanvasRect rectOf(ObjectId id) const;
    // How often the order was worked out (it is kept between changes), and how many hit tests
    // were made: what it costs to answer the input.
    std::size_t orderBuilds() const { return builds_; }
    std::size_t hitTests() const { return hitTests_; }

    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;
    void hierarchyChanged(ObjectId root) override;

private:
    struct Shown {
        ObjectId id;
        const UiRect* rect;
        int parent;   // index of the nearest shown rectangle above it, -1 for the canvas
    };
    void rebuild() const;
    void collect(ObjectId id, int parent) const;

    World& world_;
    std::unordered_set<ObjectId> rects_;   // objects carrying a rectangle
    // Worked out on first use after a change.
    mutable std::vector<Shown> shown_;
    mutable bool stale_ = true;
    mutable std::size_t builds_ = 0;
    mutable std::size_t hitTests_ = 0;
};

} // namespace qb
