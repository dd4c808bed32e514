#pragma once
// Where user-interface rectangles lie on the reference canvas, in what order they are drawn,
// and which button a click reaches.
#include "platform/SceneObject.h"
#include "platform/Math.h"

#include <optional>
#include <vector>

namespace qb {

class World;

struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;   // top-left origin, y down
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

struct UiElement {
    ObjectId id;
    CanvasRect rect;
};

class UiSystem {
public:
    explicit UiSystem(World& world) : world_(world) {}

    // Visible rectangles, back to front: roots by their order, children over their parents.
    std::vector<UiElement> drawOrder() const;
    // The button a click at `point` reaches, if any: the topmost visible button under it,
    // unless a blocking rectangle lies above it.
    std::optional<ObjectId> hit(Vec2 point) const;
    // Whether a player could click this button now (visible, interactable, not covered).
    bool clickable(ObjectId button) const;
    std::vector<ObjectId> clickableButtons() const;
    CanvasRect rectOf(ObjectId id) const;

private:
    void collect(ObjectId id, const CanvasRect& parent, std::vector<UiElement>& out) const;
    World& world_;
};

} // namespace qb
