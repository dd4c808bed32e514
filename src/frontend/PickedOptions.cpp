/*
 * Turns a click on a button into a pick among the similar buttons under the same parent. clicked()
 * gathers that group afresh from the live layout and swaps the group's earlier pick for the new
 * one. shown() prunes the same list before handing it out, so picks of hidden or removed objects
 * stay in it until it is next called.
 */
#include "frontend/PickedOptions.h"

#include "engine/Engine.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

constexpr float kLeastCardSide = 150;
constexpr int kLeastOptions = 3;

bool sameSize(const CanvasRect& a, const CanvasRect& b) {
    // Half a unit of slack absorbs layout rounding: widths 200 and 200.4 match, 200 and 200.5 do
    // not.
    return std::abs(a.width - b.width) < 0.5f && std::abs(a.height - b.height) < 0.5f;
}

bool isButton(const World& world, ObjectId id) {
    const ObjectRecord* record = world.tryGet(id);
    if (!record) return false;
    return std::any_of(record->components.begin(), record->components.end(),
                       [](const auto& c) { return dynamic_cast<const Button*>(c.get()) != nullptr; });
}

// The buttons of the same size beside it, itself among them.
std::vector<ObjectId> optionsBeside(Engine& engine, ObjectId button) {
    const World& world = engine.world();
    const CanvasRect rect = engine.ui().rectOf(button);
    std::vector<ObjectId> out;
    const ObjectRecord& record = world.get(button);
    const ObjectRecord* parent = world.tryGet(record.parent);
    // An empty list makes clicked() ignore the button, so small buttons and those without a parent
    // never become picks.
    if (!parent || rect.width < kLeastCardSide || rect.height < kLeastCardSide) return out;
    for (ObjectId sibling : parent->children) {
        const ObjectRecord* s = world.tryGet(sibling);
        if (s && s->activeInHierarchy && isButton(world, sibling) && sameSize(engine.ui().rectOf(sibling), rect)) out.push_back(sibling);
    }
    return out;
}

} // namespace

void PickedOptions::clicked(Engine& engine, ObjectId button) {
    const std::vector<ObjectId> options = optionsBeside(engine, button);
    if (options.size() < kLeastOptions) return;
    // The group includes the clicked button, so clicking it again leaves one entry, not two.
    std::erase_if(picks_, [&](ObjectId id) { return std::find(options.begin(), options.end(), id) != options.end(); });
    picks_.push_back(button);
}

const std::vector<ObjectId>& PickedOptions::shown(Engine& engine) {
    std::erase_if(picks_, [&](ObjectId id) {
        const ObjectRecord* record = engine.world().tryGet(id);
        return !record || !record->activeInHierarchy;
    });
    return picks_;
}

} // namespace qb
