#pragma once
// User-interface objects live on a 1920x1080 reference canvas that scales with the window.
#include "platform/Component.h"
#include "platform/SceneObject.h"
#include "platform/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace qb {

inline constexpr Vec2 kCanvasSize{1920, 1080};

// A rectangle anchored in its parent's rectangle (or the canvas): anchors are 0..1 of the
// parent, `offset` moves its pivot from the anchor point, `size` adds to the anchored span.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset;
    Vec2 size{100, 100};
    int order = 0;          // drawing order among root rectangles; children draw over parents
    bool blocking = false;  // stops clicks from reaching what lies beneath
    static constexpr std::string_view kKind = "rect";
    std::string_view kindName() const override { return kKind; }
};

struct Binding {
    SceneObject target;       // the object carrying the behaviour
    std::string className;
    std::string operation;
    std::optional<int> argument;
};

class Button : public Component {
public:
    std::vector<Binding> onClick;
    bool interactable = true;
    static constexpr std::string_view kKind = "button";
    std::string_view kindName() const override { return kKind; }
};

} // namespace qb
