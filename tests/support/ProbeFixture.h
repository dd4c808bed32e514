/*
 * Registers Probe before the engine starts and lends it this fixture's journal for the length of
 * one test.
 */
#pragma once
// An engine with the Probe class registered and a journal of what it was called for.
#include "support/EngineFixture.h"
#include "support/Probe.h"

#include "platform/Physics.h"

class ProbeFixture : public EngineFixture {
protected:
    void SetUp() override {
        classes.add<Probe>("Probe");
        Probe::journal = &journal;
        startEngine();
    }
    void TearDown() override {
        // The pointer stays set through the base teardown, so what probes note there still lands
        // in the journal.
        EngineFixture::TearDown();
        Probe::journal = nullptr;
    }
    qb::ObjectId make(std::string name, qb::ObjectId parent = {}) { return engine->world().create(std::move(name), parent); }
    Probe& probe(qb::ObjectId id, std::string label) {
        auto& p = static_cast<Probe&>(engine->addBehaviour(id, "Probe"));
        // Set only after adding, so anything noted during addBehaviour carries the default
        // "probe".
        p.label = std::move(label);
        return p;
    }
    void addTrigger(qb::ObjectId id) { object(id).add<qb::BoxCollider>().isTrigger = true; }

    Journal journal;
};
