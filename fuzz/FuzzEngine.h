#pragma once
// What each harness starts every input with: its classes, registered once for the process (an
// engine keeps a reference to its registry), and the options of a quiet engine whose preference
// store lives in memory, so each input starts clean.
#include "engine/Engine.h"

#include <filesystem>
#include <utility>

template <void (*Register)(qb::ClassRegistry&)>
const qb::ClassRegistry& registeredOnce() {
    static const qb::ClassRegistry registry = [] {
        qb::ClassRegistry classes;
        Register(classes);
        return classes;
    }();
    return registry;
}

inline qb::EngineOptions fuzzOptions(std::filesystem::path dataDir) {
    qb::EngineOptions options;
    options.dataDir = std::move(dataDir);
    options.userDir = "/dev/null/quellbrook-fuzz";   // cannot exist: the store stays in memory
    options.echoLog = false;
    return options;
}
