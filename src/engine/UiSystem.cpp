#include "engine/UiSystem.h"

#include "engine/World.h"

#include "platform/Ui.h"

#include <algorithm>

namespace qb {
namespace {

const UiRect* rectComponent(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* rect = dynamic_cast<const UiRect*>(component.get())) return rect;
    }
    return nullptr;
}

const Button* buttonComponent(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* button = dynamic_cast<const Button*>(component.get())) return button;
    }
    return nullptr;
}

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

void UiSystem::collect(ObjectId id, const CanvasRect& parent, std::vector<UiElement>& out) const {
    const ObjectRecord& record = world_.get(id);
    if (!record.activeSelf) return;
    CanvasRect here = parent;
    if (const UiRect* rect = rectComponent(record)) {
        here = place(*rect, parent);
        out.push_back({id, here});
    }
    for (ObjectId child : record.children) collect(child, here, out);
}

std::vector<UiElement> UiSystem::drawOrder() const {
    std::vector<std::pair<int, ObjectId>> roots;
    for (ObjectId root : world_.roots()) {
        const UiRect* rect = rectComponent(world_.get(root));
        roots.push_back({rect ? rect->order : 0, root});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<UiElement> out;
    for (const auto& [order, root] : roots) collect(root, kCanvas, out);
    return out;
}

std::optional<ObjectId> UiSystem::hit(Vec2 point) const {
    auto order = drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!it->rect.contains(point)) continue;
        const ObjectRecord& record = world_.get(it->id);
        if (const Button* button = buttonComponent(record)) {
            if (button->interactable) return it->id;
            return std::nullopt;
        }
        if (rectComponent(record)->blocking) return std::nullopt;
    }
    return std::nullopt;
}

bool UiSystem::clickable(ObjectId id) const {
    if (!world_.alive(id) || !world_.activeInHierarchy(id)) return false;
    const ObjectRecord& record = world_.get(id);
    const Button* button = buttonComponent(record);
    if (!button || !button->interactable || !rectComponent(record)) return false;
    CanvasRect rect = rectOf(id);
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

CanvasRect UiSystem::rectOf(ObjectId id) const {
    std::vector<ObjectId> chain;
    for (ObjectId at = id; at.assigned(); at = world_.get(at).parent) chain.push_back(at);
    CanvasRect rect = kCanvas;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (const UiRect* r = rectComponent(world_.get(*it))) rect = place(*r, rect);
    }
    return rect;
}

} // namespace qb
