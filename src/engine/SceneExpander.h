#pragma once
// Turns a scene file into the objects to build, one at a time: follows the includes, collects
// the templates, applies "use" and runs the generators, and hands each object to a sink as it is
// reached, so no tree of the whole scene is ever held. Nothing here touches the world.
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

    std::optional<SceneValue> find(std::string_view key) const;
};

// Told of the objects in scene order: each one entered, then its children, then left. An
// object entered before the last one was left is a child of that one.
class ExpansionSink {
public:
    virtual ~ExpansionSink() = default;
    virtual void enter(const ExpandedObject& object) = 0;
    virtual void leave() = 0;
};

class SceneExpander {
public:
    static constexpr int kMaxCopies = 100000;          // per generator
    static constexpr std::size_t kMaxObjects = 250000; // per scene, generators nested or not
    static constexpr int kMaxDepth = 100;              // object nesting and template chains

    explicit SceneExpander(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    SceneExpander(const SceneExpander&) = delete;
    SceneExpander& operator=(const SceneExpander&) = delete;

    // The objects handed over point into this expander's files: keep it while they are in use.
    void expandScene(std::string_view scene, ExpansionSink& sink);   // dataDir/scenes/<scene>.json
    void expandJson(const Json& scene, std::string file, ExpansionSink& sink);

private:
    struct Template {
        SceneValue body;
        std::vector<SceneValue> chain;   // once resolved: the templates it uses, then itself
        bool resolving = false;
        bool resolved = false;
    };

    void expandFrom(const DataFile& scene, ExpansionSink& sink);
    void collect(const DataFile& file, std::vector<std::string>& includeStack);
    void include(const SceneValue& entry, std::vector<std::string>& includeStack);
    void expandEntries(const SceneValue& list, int depth);
    // `made` brings what a generator gave the copy.
    void expandObject(const SceneValue& object, int depth, ExpandedObject made);
    void expandGenerator(const SceneValue& entry, std::string_view kind, int depth);
    const Template& resolve(const SceneValue& use, int depth);

    std::filesystem::path dataDir_;
    std::deque<DataFile> files_;                 // deques: values point into them
    std::deque<GeneratedCopy> copies_;
    std::map<std::string, Template, std::less<>> templates_;
    std::vector<SceneValue> objectLists_;        // each file's "objects", in scene order
    std::vector<const Template*> expanding_;     // templates whose objects are being expanded
    std::size_t objectCount_ = 0;
    ExpansionSink* sink_ = nullptr;              // while a scene is being expanded
};

} // namespace qb
