/*
 * Keeps a snapshot of the clickable buttons and their labels, which lookups and clicks search, so
 * refresh() must run before the first of them. Reading a text by path goes to the world's roots
 * directly and needs no snapshot.
 */
#include "autoplay/Screen.h"

#include "engine/Engine.h"

#include "platform/Text.h"

namespace qb::autoplay {
namespace {

std::optional<std::string> ownText(const SceneObject& object) {
    if (auto* text = object.tryGet<Text>()) return text->text;
    return std::nullopt;
}

// The button's own text wins, even an empty one. Otherwise the first text met in the walk is kept,
// and `seen` makes later visits do nothing.
std::string labelOf(const SceneObject& button) {
    if (auto own = ownText(button)) return *own;
    std::string found;
    bool seen = false;
    Engine::current().world().walk(button.id(), [&](ObjectId id) {
        if (seen) return;
        if (auto text = ownText(SceneObject(id))) {
            found = *text;
            seen = true;
        }
    });
    return found;
}

} // namespace

void Screen::refresh() {
    buttons_.clear();
    for (ObjectId id : engine_.ui().clickableButtons()) buttons_.push_back({id, labelOf(SceneObject(id))});
}

std::optional<ObjectId> Screen::find(std::string_view label) const {
    for (const ShownButton& button : buttons_) {
        if (button.label == label) return button.id;
    }
    return std::nullopt;
}

bool Screen::click(std::string_view label) {
    auto id = find(label);
    // The snapshot may be older than the world, so the id is checked before its rectangle is asked
    // for.
    if (!id || !engine_.world().alive(*id)) return false;
    const bool reached = engine_.click(engine_.ui().rectOf(*id).center());
    refresh();
    return reached;
}

std::optional<std::string> Screen::text(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (ObjectId root : engine_.world().roots()) {
        if (engine_.world().get(root).name != rootName) continue;
        const SceneObject found = slash == std::string_view::npos ? SceneObject(root) : SceneObject(root).find(path.substr(slash + 1));
        // An inactive match does not end the search: another root of the same name may still hold
        // a shown one.
        if (found && found.activeInHierarchy()) return ownText(found);
    }
    return std::nullopt;
}

} // namespace qb::autoplay
