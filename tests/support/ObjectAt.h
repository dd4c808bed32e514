#pragma once
// Objects by their path from a root, as tests name them: "TractorPanel/Select" is the object
// "Select" under the first root "TractorPanel" that has one.
#include "engine/World.h"

#include "platform/SceneObject.h"

#include <gtest/gtest.h>

#include <string_view>

inline qb::SceneObject objectAt(const qb::World& world, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (qb::ObjectId root : world.roots()) {
        if (world.get(root).name != rootName) continue;
        if (slash == std::string_view::npos) return qb::SceneObject(root);
        if (qb::ObjectId found = world.findChild(root, path.substr(slash + 1)); found.assigned()) return qb::SceneObject(found);
    }
    return {};
}

// The same, for a path the test relies on: a missing object fails the test.
inline qb::SceneObject expectObjectAt(const qb::World& world, std::string_view path) {
    qb::SceneObject found = objectAt(world, path);
    if (!found.id().assigned()) ADD_FAILURE() << "no object at " << path;
    return found;
}
