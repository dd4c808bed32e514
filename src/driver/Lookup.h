#pragma once
#include "driver/ObjectReport.h"
#include "driver/RefResolver.h"

#include "engine/Engine.h"

namespace qb {

// What a command needs to find objects and report them; objects are found by serial through the
// world's own table, so nothing is built per answer.
struct Lookup {
    explicit Lookup(Engine& engine) : refs(engine), report(engine.world()) {}
    RefResolver refs;
    ObjectReport report;
};

} // namespace qb
