// Feeds each input to the game as its settings file: the real data, the game's classes, the
// splash and the menu's first seconds, so every setting is read where the game reads it.
// Whatever the file holds, the game starts and plays on; a crash or a sanitizer report is a
// finding.
#include "FuzzEngine.h"

#include "game/GameClasses.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("qb-settings-fuzz-" + std::to_string(::getpid()) + ".json");
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    qb::EngineOptions options = fuzzOptions(QB_SOURCE_DATA_DIR);
    options.settingsFile = file;
    qb::Engine engine(registeredOnce<registerGameClasses>(), options);
    engine.loadFirstScene();
    for (int frame = 0; frame < 9 * 60; ++frame) engine.runFrame(1.0 / 60.0);
    return 0;
}
