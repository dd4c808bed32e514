#pragma once
// References that the scene leaves empty, each remembering its field and the object it sits
// on, so that using one names them. Such a reference is unassigned (serial 0) and carries its
// mark in its id's slot, which an unassigned id does not otherwise use.
#include "platform/ObjectId.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qb {

class EmptyFields {
public:
    struct Field {
        ObjectId owner;
        std::string name;   // "GameManager.PausePanel", "GameManager.levels[2]"
    };

    // An unassigned id that names `name` on `owner`.
    ObjectId mark(ObjectId owner, std::string name);
    // The field a marked id came from, or null (never marked, or its object is gone).
    const Field* find(ObjectId id) const;
    // The object went: its marks go with it.
    void forget(ObjectId owner);

private:
    std::unordered_map<std::uint32_t, Field> fields_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> marksOf_;   // by the owner's serial
    std::uint32_t lastMark_ = 0;
};

} // namespace qb
