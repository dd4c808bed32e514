#pragma once
// What `get` answers for an object, and field values with their object references expanded
// into such answers.
#include "driver/Answer.h"

#include "engine/FieldJson.h"
#include "platform/SceneObject.h"

namespace qb {

class World;

class ObjectReport {
public:
    explicit ObjectReport(const World& world) : world_(world) {}

    // The object's members, into the object `out` is writing.
    void object(SceneObject object, Answer& out) const;
    // A codec's value with every {"$object": id} replaced by that object's report (null when it
    // is gone), inside lists too.
    void value(const Json& value, Answer& out) const;

private:
    const World& world_;
};

} // namespace qb
