#pragma once
// Tells whoever keeps an index of scene objects when objects came or went since it last looked.
// The engine has no event for it, and a look costs only the root list.
#include "platform/ObjectId.h"

#include <cstddef>
#include <vector>

namespace qb {

class World;

class SceneWatch {
public:
    enum class Change { None, Fewer, More };
    // Fewer: only objects went (some of what was indexed may be dead). More: objects may have
    // come, so the world has to be read again.
    Change look(const World& world);

private:
    std::vector<ObjectId> roots_;
    std::size_t count_ = 0;
    bool seen_ = false;
};

} // namespace qb
