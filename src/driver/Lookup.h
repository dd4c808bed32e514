#pragma once
#include "driver/ObjectIndex.h"
#include "driver/ObjectReport.h"
#include "driver/RefResolver.h"

#include "engine/Engine.h"

namespace qb {

// What a command needs to find objects and report them, for one answer.
struct Lookup {
    explicit Lookup(Engine& engine) : index(engine.world()), refs(engine, index), report(index) {}
    ObjectIndex index;
    RefResolver refs;
    ObjectReport report;
};

} // namespace qb
