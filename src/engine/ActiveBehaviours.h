#pragma once
// The behaviours whose objects are active in the hierarchy, in the order they were attached,
// kept as the world tells of changes: the frame's first-frame and every-frame calls, and focus
// changes, walk these alone, not every behaviour of every level.
#include "engine/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qb {

class Behaviour;

class ActiveBehaviours : public WorldListener {
public:
    explicit ActiveBehaviours(World& world);
    ~ActiveBehaviours() override;
    ActiveBehaviours(const ActiveBehaviours&) = delete;
    ActiveBehaviours& operator=(const ActiveBehaviours&) = delete;

    // Each behaviour attached before the walk began, in attach order, that is listed when the
    // walk reaches its place: a visit may switch objects, and a switched one counts as it stands.
    void walk(const std::function<void(Behaviour&)>& visit) const;

    void attached(ObjectId id, Component& component) override;
    void removing(ObjectId id, Component& component) override;
    void hierarchyChanged(ObjectId root) override;

private:
    struct Entry {
        std::uint64_t order;
        Behaviour* behaviour;
    };
    void review(ObjectId id, bool top);
    void list(Behaviour& behaviour);
    void unlist(const Behaviour& behaviour);
    std::vector<Entry>::iterator place(std::uint64_t order);

    World& world_;
    std::vector<Entry> listed_;   // by order
    std::uint64_t nextOrder_ = 1;
};

} // namespace qb
