#pragma once
#include <cstdint>
#include <functional>

namespace qb {

// Names a scene object. The serial is unique for the whole process, so an id can always tell
// that the object it named is gone, even after its slot is reused. An unassigned id may carry
// in its slot which empty field of the scene it came from; all unassigned ids are equal.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint64_t serial = 0; // 0: unassigned
    bool assigned() const { return serial != 0; }
    friend bool operator==(const ObjectId& a, const ObjectId& b) {
        return a.serial == b.serial && (a.serial == 0 || a.slot == b.slot);
    }
};

} // namespace qb

template <>
struct std::hash<qb::ObjectId> {
    std::size_t operator()(const qb::ObjectId& id) const noexcept { return std::hash<std::uint64_t>{}(id.serial); }
};
