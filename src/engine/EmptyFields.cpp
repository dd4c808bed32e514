/*
 * Hands out numbered marks for empty references, looks them up by the number in the id's slot, and
 * drops an owner's marks together.
 */
#include "engine/EmptyFields.h"

namespace qb {

ObjectId EmptyFields::mark(ObjectId owner, std::string name) {
    // Mark 0 is a plain unassigned id; after 2^32 marks the oldest numbers come round again.
    if (++lastMark_ == 0) ++lastMark_;
    fields_.insert_or_assign(lastMark_, Field{owner, std::move(name)});
    marksOf_[owner.serial].push_back(lastMark_);
    return ObjectId{.slot = lastMark_, .serial = 0};
}

const EmptyFields::Field* EmptyFields::find(ObjectId id) const {
    if (id.assigned() || id.slot == 0) return nullptr;
    auto found = fields_.find(id.slot);
    return found == fields_.end() ? nullptr : &found->second;
}

void EmptyFields::forget(ObjectId owner) {
    auto marks = marksOf_.find(owner.serial);
    if (marks == marksOf_.end()) return;
    for (std::uint32_t mark : marks->second) {
        auto field = fields_.find(mark);
        // After the numbers wrap, a mark in this owner's list may have been reissued to another
        // object, whose entry must stay.
        if (field != fields_.end() && field->second.owner == owner) fields_.erase(field);
    }
    marksOf_.erase(marks);
}

} // namespace qb
