#pragma once
// A quiet headless engine over `data` for a benchmark, its player's folder a fresh one named
// `folder` under the temp folder.
#include "engine/Engine.h"

#include <filesystem>
#include <memory>
#include <utility>

inline std::unique_ptr<qb::Engine> startBenchEngine(const qb::ClassRegistry& classes, std::filesystem::path data,
                                                    const char* folder) {
    auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    qb::EngineOptions options;
    options.dataDir = std::move(data);
    options.userDir = dir;
    options.echoLog = false;
    return std::make_unique<qb::Engine>(classes, options);
}
