/*
 * Keeps a flat, back-to-front list of the shown rectangles and answers placement and click queries
 * from it. World notifications merely mark the list stale, and the next query that needs it
 * rebuilds it. Positions are not kept: they are computed from the rectangles' fields on each
 * query, so moving a rectangle needs no notification. Hit tests walk the list from its end, where
 * the topmost element lies.
 */
#include "engine/UiSystem.h"

#include "engine/World.h"

#include "platform/Ui.h"

#include <algorithm>

namespace qb {
namespace {

template <class T>
const T* find(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* found = dynamic_cast<const T*>(component.get())) return found;
    }
    return nullptr;
}

// On each axis, anchors are fractions of the parent and size is added to the span between them. In
// a parent from 0 to 100 with anchors 0 and 1, pivot 0.5, offset 0 and size -20, the width is 80,
// the anchor point 50 and the start 50 - 40 = 10.
CanvasRect place(const UiRect& r, const CanvasRect& parent) {
    auto axis = [](float origin, float span, float aMin, float aMax, float pivot, float offset, float size,
                   float& outStart, float& outSize) {
        outSize = std::max(0.0f, (aMax - aMin) * span + size);
        float anchor = origin + (aMin + (aMax - aMin) * pivot) * span;
        outStart = anchor + offset - pivot * outSize;
    };
    CanvasRect out;
    axis(parent.x, parent.width, r.anchorMin.x, r.anchorMax.x, r.pivot.x, r.offset.x, r.size.x, out.x, out.width);
    axis(parent.y, parent.height, r.anchorMin.y, r.anchorMax.y, r.pivot.y, r.offset.y, r.size.y, out.y, out.height);
    return out;
}

const CanvasRect kCanvas{0, 0, kCanvasSize.x, kCanvasSize.y};

} // namespace

// Registering reports nothing already in the world, so rectangles attached earlier stay unknown
// here. The destructor unregisters, so the world must outlive this object.
UiSystem::UiSystem(World& world) : world_(world) { world_.addListener(this); }

UiSystem::~UiSystem() { world_.removeListener(this); }

void UiSystem::attached(ObjectId id, Component& component) {
    if (!dynamic_cast<UiRect*>(&component)) return;
    rects_.insert(id);
    stale_ = true;
}

// The kept list holds raw pointers to rectangles, so it must be marked stale before this component
// is freed.
void UiSystem::removing(ObjectId id, Component& component) {
    if (!dynamic_cast<UiRect*>(&component)) return;
    rects_.erase(id);
    stale_ = true;
}

void UiSystem::hierarchyChanged(ObjectId) { stale_ = true; }

// An inactive object hides its whole subtree. An object without a rectangle passes its parent
// index on, so its children are placed against the nearest rectangle above.
void UiSystem::collect(ObjectId id, int parent) const {
    const ObjectRecord& record = world_.get(id);
    if (!record.activeSelf) return;
    if (const UiRect* rect = rects_.contains(id) ? find<UiRect>(record) : nullptr) {
        shown_.push_back({id, rect, parent});
        parent = static_cast<int>(shown_.size()) - 1;
    }
    for (ObjectId child : record.children) collect(child, parent);
}

// Only the trees that hold a rectangle are walked, so the scene's 3D objects cost nothing.
void UiSystem::rebuild() const {
    std::unordered_set<ObjectId> uiRoots;
    for (ObjectId id : rects_) uiRoots.insert(world_.root(id));
    std::vector<std::pair<int, ObjectId>> roots;
    for (ObjectId root : world_.roots()) {
        if (!uiRoots.contains(root)) continue;
        const UiRect* rect = rects_.contains(root) ? find<UiRect>(world_.get(root)) : nullptr;
        roots.push_back({rect ? rect->order : 0, root});
    }
    // Stability keeps roots of equal order in the world's own root order; a root without a
    // rectangle counts as order 0.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    shown_.clear();
    for (const auto& [order, root] : roots) collect(root, -1);
    stale_ = false;
    ++builds_;
}

std::vector<UiElement> UiSystem::drawOrder() const {
    if (stale_) rebuild();
    std::vector<UiElement> placed;
    placed.reserve(shown_.size());
    for (const Shown& shown : shown_) {
        // An element is listed after its parent, so the parent's place is already computed here.
        const CanvasRect parent = shown.parent < 0 ? kCanvas : placed[static_cast<std::size_t>(shown.parent)].rect;
        placed.push_back({shown.id, place(*shown.rect, parent)});
    }
    return placed;
}

std::optional<ObjectId> UiSystem::hit(Vec2 point) const {
    ++hitTests_;
    const auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!it->rect.contains(point)) continue;
        const ObjectRecord& record = world_.get(it->id);
        if (const Button* button = find<Button>(record)) {
            // The first button met decides: one that is not interactable still stops the click
            // from reaching what lies below.
            if (button->interactable) return it->id;
            return std::nullopt;
        }
        if (find<UiRect>(record)->blocking) return std::nullopt;
    }
    return std::nullopt;
}

bool UiSystem::clickable(ObjectId id) const {
    if (!world_.alive(id) || !world_.activeInHierarchy(id)) return false;
    const ObjectRecord& record = world_.get(id);
    const Button* button = find<Button>(record);
    if (!button || !button->interactable || !find<UiRect>(record)) return false;
    CanvasRect rect = rectOf(id);
    // The bounds are inclusive, so a rectangle of no size would still contain its own centre and
    // pass the hit test.
    if (rect.width <= 0 || rect.height <= 0) return false;
    auto reached = hit(rect.center());
    return reached && *reached == id;
}

std::vector<ObjectId> UiSystem::clickableButtons() const {
    std::vector<ObjectId> out;
    for (const UiElement& element : drawOrder()) {
        if (clickable(element.id)) out.push_back(element.id);
    }
    return out;
}

// Works from the parent chain and not from the kept list, so it also answers for inactive objects.
// With no rectangle on the chain the result is the whole canvas.
CanvasRect UiSystem::rectOf(ObjectId id) const {
    std::vector<ObjectId> chain;
    for (ObjectId at = id; at.assigned(); at = world_.get(at).parent) chain.push_back(at);
    CanvasRect rect = kCanvas;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const UiRect* r = find<UiRect>(world_.get(*it))) rect = place(*r, rect);
    }
    return rect;
}

} // namespace qb
