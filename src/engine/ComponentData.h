#pragma once
// Reads each component kind's properties from scene data and attaches the component.
#include "engine/SceneValue.h"

#include "platform/Look.h"
#include "platform/ObjectId.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

class Engine;

// One component of an object, its properties merged over the object's layers.
struct ComponentEntry {
    std::string kind;
    SceneValue where;   // the kind's entry in the last layer naming it
    std::vector<std::pair<std::string, SceneValue>> properties;
};

class ComponentData {
public:
    // Work that needs every object of the scene to exist (button targets).
    using LateStep = std::function<void(const ReferenceResolver&)>;
    // The shapes of a named model, or null when there is no such model.
    using ModelLookup = std::function<const Model*(const std::string& model)>;

    ComponentData(Engine& engine, ModelLookup models) : engine_(engine), models_(std::move(models)) {}

    // Later layers override earlier ones per kind and per property.
    static std::vector<ComponentEntry> collect(const std::vector<SceneValue>& layers);
    void attach(ObjectId id, const ComponentEntry& entry, std::vector<LateStep>& later) const;
    // A model or a look holds at most this many shapes: more would only stall the load and the
    // drawing of a scene.
    static constexpr std::size_t kMaxShapes = 4096;
    static std::vector<Shape> readShapes(const SceneValue& list);

private:
    Engine& engine_;
    ModelLookup models_;
};

} // namespace qb
