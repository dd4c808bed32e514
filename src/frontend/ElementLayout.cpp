#include "frontend/ElementLayout.h"

#include "engine/World.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace qb {
namespace {

constexpr float kLabelGap = 6;

template <class T>
const T* find(const ObjectRecord& record) {
    for (const auto& component : record.components) {
        if (auto* found = dynamic_cast<const T*>(component.get())) return found;
    }
    return nullptr;
}

float bottom(const CanvasRect& r) { return r.y + r.height; }
float right(const CanvasRect& r) { return r.x + r.width; }

bool encloses(const CanvasRect& outer, const CanvasRect& inner) {
    return outer.x < inner.x && outer.y < inner.y && right(outer) > right(inner) && bottom(outer) > bottom(inner);
}

struct Areas {
    CanvasRect icon, text;
};

bool wide(const CanvasRect& r) { return r.width >= 1.6f * r.height; }

Areas split(const CanvasRect& r, bool hasIcon, bool hasText) {
    if (!hasIcon || !hasText) return {r, r};
    if (wide(r)) {
        float side = r.height * 0.62f;
        float pad = (r.height - side) / 2;
        return {{r.x + pad, r.y + pad, side, side}, {r.x + r.height, r.y, r.width - r.height - pad, r.height}};
    }
    float iconHeight = r.height * 0.58f;
    return {{r.x, r.y + r.height * 0.06f, r.width, iconHeight}, {r.x, r.y + r.height * 0.64f, r.width, r.height * 0.32f}};
}

CanvasRect squareIn(const CanvasRect& r, float share) {
    float side = std::min(r.width, r.height) * share;
    return {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
}

// Text on a round image keeps clear of its curved edge.
CanvasRect insetFor(Image::Shape shape, const CanvasRect& r) {
    float inset = r.width * (shape == Image::Shape::Circle ? 0.12f : 0.03f);
    return {r.x + inset, r.y, r.width - 2 * inset, r.height};
}

// What is left of a card above the shown children that stand along its bottom.
CanvasRect aboveBottomBand(const CanvasRect& r, const ObjectRecord& record, const std::unordered_map<ObjectId, CanvasRect>& shown) {
    CanvasRect out = r;
    for (ObjectId child : record.children) {
        auto it = shown.find(child);
        if (it == shown.end()) continue;
        const CanvasRect& c = it->second;
        const bool inBottomHalf = c.y > r.y + r.height / 2 && bottom(c) <= bottom(r) + 1;
        if (inBottomHalf && c.width >= 0.4f * r.width) out.height = std::min(out.height, c.y - r.y);
    }
    return out;
}

// A child across the middle of an image, with a text (a price on its tag, a balance in its bar),
// shares the image as a text of the image's own would.
bool acrossTheMiddle(const CanvasRect& child, const CanvasRect& r) {
    return child.contains(r.center()) && child.width >= r.width / 2;
}

bool filledWithText(const ObjectRecord& record, const CanvasRect& r, const World& world, const std::unordered_map<ObjectId, CanvasRect>& shown) {
    for (ObjectId child : record.children) {
        auto it = shown.find(child);
        if (it == shown.end() || !acrossTheMiddle(it->second, r)) continue;
        const Text* text = find<Text>(world.get(child));
        if (text && !text->text.empty()) return true;
    }
    return false;
}

CanvasRect across(const CanvasRect& area, const CanvasRect& shared) {
    const float left = std::max(area.x, shared.x), end = std::min(right(area), right(shared));
    return {left, area.y, std::max(0.0f, end - left), area.height};
}

// A bare icon has no shape whose edge it could keep to, so beside its own text it stands just left
// of the text, the two centred together ("200 coins" on the welcome card).
void besideItsText(ElementLayout& e, const CanvasRect& content, const Typeface& face) {
    const float gap = e.icon->width * 0.2f;
    const float group = e.icon->width + gap + e.block.bounds.width;
    e.icon->x = content.x + (content.width - group) / 2;
    const float start = right(*e.icon) + gap;
    e.textArea = CanvasRect{start, e.textArea->y, right(content) - start, e.textArea->height};
    e.block = layoutText(face, e.text->text, e.text->size, Text::Align::Left, *e.textArea);
}

} // namespace

std::vector<ElementLayout> layoutElements(const World& world, const std::vector<UiElement>& drawOrder, const Typeface& face) {
    std::unordered_map<ObjectId, CanvasRect> shown;
    for (const UiElement& element : drawOrder) shown.emplace(element.id, element.rect);
    std::unordered_map<ObjectId, CanvasRect> sharedText;   // by the image whose children fill it with a text
    std::vector<ElementLayout> out;
    out.reserve(drawOrder.size());
    for (const UiElement& element : drawOrder) {
        const ObjectRecord& record = world.get(element.id);
        ElementLayout e;
        e.id = element.id;
        e.rect = element.rect;
        e.image = find<Image>(record);
        e.text = find<Text>(record);
        const bool hasIcon = e.image && !e.image->icon.empty();
        // A one-sign text ("<") beside an icon names the icon for those who read texts; the icon
        // alone is drawn.
        const bool sign = e.text && e.text->text.size() == 1 && std::ispunct(static_cast<unsigned char>(e.text->text[0]));
        const bool hasText = e.text && !e.text->text.empty() && !(hasIcon && sign);
        const bool shaped = e.image && e.image->shape != Image::Shape::Icon;
        const auto parent = shown.find(record.parent);
        e.ring = shaped && !hasIcon && !hasText && parent != shown.end() && encloses(e.rect, parent->second);
        if (e.ring) e.rect = parent->second;
        const CanvasRect content = aboveBottomBand(e.rect, record, shown);
        const bool childText = hasIcon && !hasText && filledWithText(record, e.rect, world, shown);
        Areas areas = split(content, hasIcon, hasText || childText);
        if (childText) sharedText.emplace(e.id, areas.text);
        if (shaped && e.image->shape == Image::Shape::Circle && hasIcon && hasText) {
            // A round button: the icon fills the circle, the label stands beneath it.
            const float width = std::max(e.rect.width * 1.7f, e.text->size * 3);
            const float height = e.text->size * 1.25f;
            // Beneath, unless that leaves the canvas; then above.
            const float top = bottom(e.rect) + kLabelGap + height <= kCanvasSize.y ? bottom(e.rect) + kLabelGap : e.rect.y - kLabelGap - height;
            areas = {e.rect, {e.rect.x + (e.rect.width - width) / 2, top, width, height}};
            e.label = true;
        }
        if (hasIcon) e.icon = squareIn(areas.icon, shaped && !hasText && !childText ? 0.66f : shaped && e.image->shape == Image::Shape::Circle ? 0.62f : 1.0f);
        if (hasText) {
            CanvasRect area = shaped && !e.label ? insetFor(e.image->shape, areas.text) : areas.text;
            if (auto shared = sharedText.find(record.parent); shared != sharedText.end() && acrossTheMiddle(e.rect, parent->second)) {
                area = across(area, shared->second);
            }
            e.textArea = area;
            e.block = layoutText(face, e.text->text, e.text->size, e.text->align, area);
            if (hasIcon && !shaped && wide(content) && e.text->align == Text::Align::Center) besideItsText(e, content, face);
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace qb
