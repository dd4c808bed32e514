#pragma once
#include <cstdint>
#include <functional>

namespace qb {

// Names a scene object. The serial is unique for the whole process, so an id can always tell
// that the object it named is gone, even after its slot is reused.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint64_t serial = 0; // 0: unassigned
    bool assigned() const { return serial != 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

} // namespace qb

template <>
struct std::hash<qb::ObjectId> {
    std::size_t operator()(const qb::ObjectId& id) const noexcept { return std::hash<std::uint64_t>{}(id.serial); }
};
