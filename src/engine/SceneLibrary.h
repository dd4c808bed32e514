#pragma once
// Scenes as data files under data/scenes/, and the model library under data/models/.
#include "engine/FieldJson.h"
#include "platform/Look.h"
#include "platform/ObjectId.h"
#include "platform/Reflection.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace qb {

class Engine;

// Bad scene data: names the file, the place in it (a JSON pointer) and the problem.
class SceneDataError : public std::runtime_error {
public:
    SceneDataError(std::string file, std::string place, std::string problem);
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, place_, problem_;
};

class SceneLibrary {
public:
    // Reads data/scenes/build.json (the scene order of the build) lazily; never throws here.
    SceneLibrary(std::filesystem::path dataDir, const ClassRegistry& classes);

    // The build's scenes in order; the first is the one launching opens. Throws SceneDataError.
    const std::vector<std::string>& buildOrder();
    bool has(std::string_view scene) const;

    // Builds the scene's objects, components and behaviours (fields filled) into the engine's
    // world, without running any creation step, and returns the new root objects. On bad data
    // it throws SceneDataError and leaves the world as it was.
    std::vector<ObjectId> instantiate(Engine& engine, std::string_view scene);
    // The same for a scene given as JSON (tests); `file` names it in errors.
    std::vector<ObjectId> instantiate(Engine& engine, const Json& scene, const std::string& file);

private:
    // Every model of data/models/*.json, read when a look first names one.
    const Model* model(const std::string& name);
    void readModels();

    std::filesystem::path dataDir_;
    const ClassRegistry& classes_;
    std::vector<std::string> buildOrder_;
    bool buildOrderRead_ = false;
    std::map<std::string, Model, std::less<>> models_;
    bool modelsRead_ = false;
};

} // namespace qb
