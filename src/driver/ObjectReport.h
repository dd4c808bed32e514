#pragma once
// What `get` answers for an object, and field values with their object references expanded
// into such answers.
#include "engine/FieldJson.h"
#include "driver/DriverCommands.h"

#include "platform/SceneObject.h"

namespace qb {

class World;

class ObjectReport {
public:
    explicit ObjectReport(const World& world) : world_(world) {}

    Answer object(SceneObject object) const;
    // A codec's value with every {"$object": id} replaced by that object's report (null when it
    // is gone), inside lists too.
    Answer value(const Json& value) const;

private:
    const World& world_;
};

} // namespace qb
