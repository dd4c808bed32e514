#include "engine/physics/SceneWatch.h"

#include "engine/World.h"

#include <algorithm>

namespace qb {

SceneWatch::Change SceneWatch::look(const World& world) {
    const auto& roots = world.roots();
    const std::size_t count = world.count();
    Change change = Change::None;
    if (!seen_ || count > count_) {
        change = Change::More;
    } else if (roots != roots_) {
        // Roots only ever go away when nothing new came; a new root means new objects.
        const bool onlyFewer = std::all_of(roots.begin(), roots.end(), [&](ObjectId root) {
            return std::find(roots_.begin(), roots_.end(), root) != roots_.end();
        });
        change = onlyFewer && count <= count_ ? Change::Fewer : Change::More;
    } else if (count < count_) {
        change = Change::Fewer;
    }
    if (change != Change::None) {
        roots_ = roots;
        count_ = count;
        seen_ = true;
    }
    return change;
}

} // namespace qb
