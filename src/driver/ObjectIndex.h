#pragma once
#include "platform/SceneObject.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace qb {

class World;

// Live objects by serial, the number answers show as "id". Built on the first lookup and kept
// for one answer only, since game code may create and destroy objects between answers.
class ObjectIndex {
public:
    explicit ObjectIndex(const World& world) : world_(world) {}
    SceneObject find(std::uint64_t serial);   // unassigned when no live object has it

private:
    const World& world_;
    std::optional<std::unordered_map<std::uint64_t, ObjectId>> bySerial_;
};

} // namespace qb
