#include "engine/Engine.h"

#include "platform/ActiveFollower.h"

#include <algorithm>

namespace qb {

// Switches are set directly rather than through setActive, so followers never chain or loop.
void Engine::updateFollowers(ObjectId source) {
    std::erase_if(followers_, [this](ObjectId id) { return !world_.alive(id); });
    if (followers_.empty()) return;
    const bool sourceActive = world_.get(source).activeSelf;
    // A copy: a creation step run here may switch other objects.
    for (ObjectId id : std::vector<ObjectId>(followers_)) {
        if (!world_.alive(id)) continue;
        auto* follower = SceneObject(id).tryGet<ActiveFollower>();
        if (!follower || follower->source.id() != source) continue;
        const bool wanted = sourceActive != follower->invert;
        if (!world_.setActiveSelf(id, wanted)) continue;
        if (wanted && world_.activeInHierarchy(id)) createBehaviours(id);
    }
}

} // namespace qb
