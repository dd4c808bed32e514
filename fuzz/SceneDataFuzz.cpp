// Feeds each input to the scene loader as a scene file over the test data (the DriverFarm
// classes and models), then runs the creation steps and a few frames of what it built. Bad data
// must end as a SceneDataError that leaves the world as it was; anything else is a finding.
#include "DriverFarm.h"
#include "FuzzEngine.h"

#include "engine/Engine.h"
#include "engine/SceneLibrary.h"
#include "engine/SceneValue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Barn::harvestsEver = 0;
    qb::Engine engine(registeredOnce<registerFarmClasses>(), fuzzOptions(QB_TEST_DATA_DIR));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t objectsBefore = engine.world().roots().size();
    try {
        const qb::DataFile file = qb::parseDataFile("scenes/Fuzz.json", text);
        for (qb::ObjectId root : engine.scenes().instantiate(engine, file.root, file.name)) engine.createBehaviours(root);
    } catch (const qb::SceneDataError&) {
        if (engine.world().roots().size() != objectsBefore) {
            std::fprintf(stderr, "a refused scene left objects behind\n");
            std::abort();
        }
        return 0;
    }
    for (int frame = 0; frame < 5; ++frame) engine.runFrame(1.0 / 60.0);
    return 0;
}
