#pragma once
// Turns a scene file into the plain tree of objects to build: follows the includes, collects
// the templates, applies "use" and runs the generators. Nothing here touches the world.
#include "engine/SceneValue.h"

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// One object to build. Its data is a stack of layers: the templates it uses, base first, then
// the object itself; a key's value comes from the last layer holding it.
struct ExpandedObject {
    std::vector<SceneValue> layers;
    std::optional<SceneValue> generatedName;   // a generator's name pattern, over the layers' name
    Vec3 generatedOffset;                      // a generator's placement, added to the position
    Vec2 generatedRectOffset;                  // the same for a user-interface rectangle's offset
    std::vector<ExpandedObject> children;

    std::optional<SceneValue> find(std::string_view key) const;
};

class SceneExpander {
public:
    static constexpr int kMaxCopies = 100000;          // per generator
    static constexpr std::size_t kMaxObjects = 250000; // per scene, generators nested or not
    static constexpr int kMaxDepth = 100;              // object nesting and template chains

    explicit SceneExpander(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    SceneExpander(const SceneExpander&) = delete;
    SceneExpander& operator=(const SceneExpander&) = delete;

    // The returned objects point into this expander's files: keep it while they are in use.
    std::vector<ExpandedObject> expandScene(std::string_view scene);   // dataDir/scenes/<scene>.json
    std::vector<ExpandedObject> expandJson(const Json& scene, std::string file);

private:
    struct Template {
        SceneValue body;
        std::vector<SceneValue> chain;   // once resolved: the templates it uses, then itself
        bool resolving = false;
        bool resolved = false;
    };

    std::vector<ExpandedObject> expandFrom(const DataFile& scene);
    void collect(const DataFile& file, std::vector<std::string>& includeStack);
    void include(const SceneValue& entry, std::vector<std::string>& includeStack);
    void expandEntries(const SceneValue& list, int depth, std::vector<ExpandedObject>& out);
    ExpandedObject expandObject(const SceneValue& object, int depth);
    void expandGenerator(const SceneValue& entry, std::string_view kind, int depth, std::vector<ExpandedObject>& out);
    const Template& resolve(const SceneValue& use, int depth);

    std::filesystem::path dataDir_;
    std::deque<DataFile> files_;                 // deques: values point into them
    std::deque<GeneratedCopy> copies_;
    std::map<std::string, Template, std::less<>> templates_;
    std::vector<SceneValue> objectLists_;        // each file's "objects", in scene order
    std::vector<const Template*> expanding_;     // templates whose objects are being expanded
    std::size_t objectCount_ = 0;
};

} // namespace qb
