/*
 * Builds scenes into the world, and reads and caches the build order and the models of the data
 * folder. instantiate() joins a SceneExpander, which walks the scene's data, to a SceneBuild,
 * which creates each object with its components and behaviours as the walk enters it. Work that
 * needs other objects, such as filling fields, is queued and runs after the walk, once the
 * PathResolver is sealed and can look up paths. References still empty after that are marked last,
 * and an exception on the way takes back what was created.
 */
#include "engine/SceneLibrary.h"

#include "platform/Ui.h"

#include "engine/ComponentData.h"
#include "engine/Engine.h"
#include "engine/ObjectPath.h"
#include "engine/SceneExpander.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <tuple>

namespace qb {
namespace {

// Scene names become file names, so they may not carry anything that leaves the scenes folder.
bool isPlainName(std::string_view name) {
    // No dot or slash passes, so neither ".." nor a subfolder can be named. An empty name would
    // otherwise lead to "scenes/.json".
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::string sceneFile(std::string_view scene) { return "scenes/" + std::string(scene) + ".json"; }


// Object paths of the scene being built, then of the objects kept from earlier scenes. The new
// objects are listed as they come and sorted by (parent, name) once all are there, so resolving
// stays cheap in big scenes.
class PathResolver : public ReferenceResolver {
public:
    // Runs before the build makes its first object, so the list holds roots of earlier scenes
    // only. New roots that ask to be kept are found through the scene's own tables.
    explicit PathResolver(World& world) : world_(world) {
        for (ObjectId root : world.roots()) {
            if (world.get(root).kept) keptRoots_.push_back(root);
        }
    }

    // The name is the object's own, which outlives the build.
    void add(ObjectId id, ObjectId parent, std::string_view name) {
        if (!parent.assigned()) newRoots_.push_back(id);
        // Only the address of the name is stored, so the object must not be renamed or destroyed
        // before the last path is resolved.
        named_.push_back({parent.serial, hashOf(name), static_cast<std::uint32_t>(name.size()), name.data(), id.serial});
    }
    // Every object is there: from now on paths may be resolved. Of those with the same name
    // under one parent, the first made wins: serials rise in the order made. (A sort in place,
    // as a stable one would take a second list as big at the scene's peak of memory.)
    void seal() {
        std::sort(named_.begin(), named_.end(), [](const Named& a, const Named& b) {
            return std::tuple(a.key(), a.serial) < std::tuple(b.key(), b.serial);
        });
    }

    SceneObject resolve(const std::string& path) const override {
        const std::vector<std::string_view> segments = objectPath::steps(path);
        // The second search is for the whole path, not just its root: if the new scene has a Hud
        // without a Score, "Hud/Score" is still found under a kept Hud.
        ObjectId found = follow(firstNewRoot(segments.front()), segments, true);
        if (!found.assigned()) found = follow(firstKeptRoot(segments.front()), segments, false);
        if (!found.assigned()) throw DataError("reference to no object '" + path + "'");
        return SceneObject(found);
    }

private:
    using NameKey = std::tuple<std::uint64_t, std::uint32_t, std::string_view>;
    // One for each object of the scene, all held at the load's peak of memory: hence the name as
    // a pointer and a size and the object as its serial, 32 bytes in all.
    struct Named {
        std::uint64_t parent;   // serial; 0 for a root
        std::uint32_t hash;     // of the name, so that most comparisons are of numbers
        std::uint32_t size;
        const char* name;
        std::uint64_t serial;
        NameKey key() const { return {parent, hash, std::string_view(name, size)}; }
    };
    static_assert(sizeof(Named) == 32);
    // Cut to 32 bits to save room. A collision does no harm, as the key goes on to compare size
    // and text.
    static std::uint32_t hashOf(std::string_view name) { return static_cast<std::uint32_t>(std::hash<std::string_view>{}(name)); }

    ObjectId named(std::uint64_t parent, std::string_view name) const {
        // The key holds no serial, so lower_bound stops at the first of several equal names, the
        // one with the lowest serial. This relies on seal() having sorted the list by the same
        // key.
        const NameKey key{parent, hashOf(name), name};
        auto found = std::lower_bound(named_.begin(), named_.end(), key, [](const Named& n, const NameKey& k) { return n.key() < k; });
        return found != named_.end() && found->key() == key ? world_.find(found->serial) : ObjectId{};
    }

    ObjectId firstNewRoot(std::string_view segment) const {
        if (auto index = objectPath::index(segment)) return *index < newRoots_.size() ? newRoots_[*index] : ObjectId{};
        return named(0, segment);
    }

    ObjectId firstKeptRoot(std::string_view segment) const {
        // Kept roots answer to names alone, not to an index. Each is checked for being alive
        // because the list dates from the start of the build.
        for (ObjectId root : keptRoots_) {
            if (world_.alive(root) && world_.get(root).name == segment) return root;
        }
        return {};
    }

    ObjectId follow(ObjectId at, const std::vector<std::string_view>& segments, bool inScene) const {
        for (std::size_t i = 1; i < segments.size() && at.assigned(); ++i) at = child(at, segments[i], inScene);
        return at;
    }

    ObjectId child(ObjectId parent, std::string_view segment, bool inScene) const {
        const auto& children = world_.get(parent).children;
        if (auto index = objectPath::index(segment)) return *index < children.size() ? children[*index] : ObjectId{};
        // The table spares a scan of the children but knows only the new scene's objects, so kept
        // ones are scanned below.
        if (inScene) return named(parent.serial, segment);
        auto found = std::find_if(children.begin(), children.end(), [&](ObjectId c) { return world_.get(c).name == segment; });
        return found == children.end() ? ObjectId{} : *found;
    }

    World& world_;
    std::vector<ObjectId> keptRoots_;
    std::vector<ObjectId> newRoots_;
    std::vector<Named> named_;
};

// A list codec reports a bad entry as "entry 2: ..."; point the place at that entry instead.
[[noreturn]] void failAtEntry(SceneValue value, std::string problem) {
    constexpr std::string_view kEntry = "entry ";
    // Takes off one prefix per turn, so nested lists work: "entry 2: entry 0: bad" moves the place
    // to entry 2, then to entry 0 of that list, and leaves "bad" as the problem.
    while (problem.starts_with(kEntry) && value.json().is_array()) {
        std::size_t index = 0;
        const char* begin = problem.data() + kEntry.size();
        auto [end, error] = std::from_chars(begin, problem.data() + problem.size(), index);
        // Text that only resembles a prefix stays in the message: the number must parse, lie
        // inside the list and be followed by a colon and a space.
        if (error != std::errc() || index >= value.json().size() || std::string_view(end).substr(0, 2) != ": ") break;
        value = value.entry(index);
        problem.erase(0, static_cast<std::size_t>(end - problem.data()) + 2);
    }
    value.fail(problem);
}

// Fields are filled once every object exists, so references may point forward.
void assignFields(Behaviour& behaviour, const SceneValue& fields, const ReferenceResolver& refs) {
    const ClassInfo& info = behaviour.classInfo();
    fields.forEachMember([&](const std::string& name, const SceneValue& value) {
        const FieldInfo* field = info.field(name);
        if (!field) value.fail("unknown field '" + name + "' of class " + info.name);
        Json substituted;
        const Json* input = &value.json();
        // Inside a generated copy the field gets the substituted data instead of the raw text. An
        // Int field written as a string is read through integer(), so that assignField() receives
        // a number. The result lives in a local declared outside this block because input points
        // at it.
        if (value.copy()) {
            bool intFromText = field->type->kind == FieldKind::Int && value.json().is_string();
            substituted = intFromText ? Json(value.integer()) : value.substituted();
            input = &substituted;
        }
        // assignField() is given only the Json and cannot tell where it stands in the file, so
        // either kind of error is raised again at the value.
        try {
            assignField(*field, behaviour, *input, refs);
        } catch (const DataError& e) {
            failAtEntry(value, e.what());
        } catch (const Failure& e) {
            value.fail(e.what());
        }
    });
}

// A reference left empty remembers where it sits, so that using it names its field and object.
void markIfEmpty(World& world, const FieldType& type, void* value, ObjectId owner, const std::string& name) {
    switch (type.kind) {
    case FieldKind::Object:
        if (!static_cast<SceneObject*>(value)->id().assigned()) *static_cast<SceneObject*>(value) = SceneObject(world.markEmptyField(owner, name));
        return;
    case FieldKind::Component:
        if (!type.object(value).id().assigned()) type.setObject(value, SceneObject(world.markEmptyField(owner, name)));
        return;
    case FieldKind::List:
        // Entries are marked one by one under their index, nested lists included: the third entry
        // of the field targets in class Door is named Door.targets[2].
        for (std::size_t i = 0; i < type.size(value); ++i) {
            markIfEmpty(world, *type.entry, type.mutableAt(value, i), owner, name + "[" + std::to_string(i) + "]");
        }
        return;
    default: return;
    }
}

void markEmptyReferences(World& world, Behaviour& behaviour, ObjectId owner) {
    const ClassInfo& info = behaviour.classInfo();
    for (const FieldInfo& field : info.fields) markIfEmpty(world, *field.type, field.address(behaviour), owner, info.name + "." + field.name);
}

// One scene going into the world, each object built as the expander reaches it. Either all of
// it arrives, or none of it.
class SceneBuild : public ExpansionSink {
public:
    SceneBuild(Engine& engine, const ClassRegistry& classes, ComponentData::ModelLookup models)
        : engine_(engine), world_(engine.world()), classes_(classes), components_(engine, std::move(models)),
          paths_(engine.world()) {}

    std::vector<ObjectId> run(const std::function<void(ExpansionSink&)>& expand) {
        try {
            expand(*this);
            paths_.seal();
            // Steps run in the order queued. A step must not queue another, as that could move the
            // vector's storage under this loop.
            for (const auto& step : later_) step(paths_);
            // Comes after the steps, since only then is it known which references stay empty.
            for (auto [behaviour, owner] : behaviours_) markEmptyReferences(world_, *behaviour, owner);
        } catch (...) {
            // Only roots are listed, so this counts on destroyNow() taking their descendants
            // along.
            world_.destroyNow(created_);
            throw;
        }
        return created_;
    }

private:
    std::string nameOf(const ExpandedObject& object) {
        // A generator's name goes before the one in the layers. With neither, the error is placed
        // at the last layer, which is the object itself and not a template.
        auto value = object.generatedName ? object.generatedName : object.find("name");
        if (!value) object.layers.back().fail("missing \"name\"");
        std::string name = value->text();
        if (name.find('/') != std::string::npos) value->fail("a name cannot hold '/', which separates object paths");
        return name;
    }

    void enter(const ExpandedObject& object) override {
        const ObjectId parent = open_.empty() ? ObjectId{} : open_.back();
        std::string name = nameOf(object);
        ObjectId id = world_.create(name, parent);
        if (!parent.assigned()) created_.push_back(id);
        // Passes the world's copy of the name, not the local one: paths_ keeps a pointer to the
        // characters, and the local string ends with this call.
        paths_.add(id, parent, world_.get(id).name);

        if (auto tag = object.find("tag")) world_.setTag(id, tag->text());
        if (auto active = object.find("active")) world_.setActiveSelf(id, active->flag());
        // Marks the root, so a child asking to be kept keeps its whole tree. A false value clears
        // nothing.
        if (auto keep = object.find("keep"); keep && keep->flag()) world_.get(world_.root(id)).kept = true;
        auto position = object.find("position");
        // Set even when no position is given, so that a generated copy still gets its offset. A
        // pattern at [1, 0, 0] with an offset of [4, 0, 0] lands at [5, 0, 0].
        world_.setLocalPosition(id, (position ? position->vec3() : Vec3{}) + object.generatedOffset);
        if (auto euler = object.find("euler")) world_.setLocalRotation(id, Quat::fromEuler(euler->vec3()));
        if (auto scale = object.find("scale")) world_.setLocalScale(id, scale->vec3());

        for (const ComponentEntry& component : ComponentData::collect(object.layers)) components_.attach(id, component, later_);
        // Done after the components are attached, as the rectangle may be one of them. An object
        // without one ignores the offset.
        if (auto* rect = SceneObject(id).tryGet<UiRect>()) {
            rect->offset.x += object.generatedRectOffset.x;
            rect->offset.y += object.generatedRectOffset.y;
        }
        // Behaviours add up over the layers, base first: an object's list does not replace that of
        // its template.
        for (const SceneValue& layer : object.layers) {
            if (auto behaviours = layer.find("behaviours")) {
                for (std::size_t i = 0; i < behaviours->size(); ++i) addBehaviour(id, behaviours->entry(i));
            }
        }
        open_.push_back(id);
    }

    void leave() override { open_.pop_back(); }

    void addBehaviour(ObjectId id, const SceneValue& entry) {
        entry.checkKeys({"class", "enabled", "fields"});
        SceneValue className = entry.member("class");
        std::string name = className.text();
        if (!classes_.find(name)) className.fail("unknown behaviour class '" + name + "'");
        Behaviour& behaviour = engine_.addBehaviour(id, name);
        behaviours_.emplace_back(&behaviour, id);
        if (auto enabled = entry.find("enabled")) behaviour.setEnabled(enabled->flag());
        if (auto fields = entry.find("fields")) {
            fields->requireObject();
            // The behaviour is held by reference, so it must stay at its address until run() ends.
            // The fields are copied because the local optional is gone by then; the copy still
            // points into the expander's file.
            later_.push_back([&behaviour, fields = *fields](const ReferenceResolver& refs) { assignFields(behaviour, fields, refs); });
        }
    }

    Engine& engine_;
    World& world_;
    const ClassRegistry& classes_;
    ComponentData components_;
    PathResolver paths_;
    std::vector<ComponentData::LateStep> later_;
    std::vector<std::pair<Behaviour*, ObjectId>> behaviours_;
    std::vector<ObjectId> created_;   // roots, in order
    std::vector<ObjectId> open_;      // entered and not yet left, the innermost last
};

} // namespace

// The base class is built first, while the three strings are still intact, and only then are they
// moved into the members. The text reads "file at place: problem", or "file: problem" when the
// place is empty.
SceneDataError::SceneDataError(std::string file, std::string place, std::string problem)
    : std::runtime_error(file + (place.empty() ? "" : " at " + place) + ": " + problem), file_(std::move(file)),
      place_(std::move(place)), problem_(std::move(problem)) {}

SceneLibrary::SceneLibrary(std::filesystem::path dataDir, const ClassRegistry& classes)
    : dataDir_(std::move(dataDir)), classes_(classes) {}

const std::vector<std::string>& SceneLibrary::buildOrder() {
    if (buildOrderRead_) return buildOrder_;
    DataFile file = readDataFile(dataDir_, "scenes/build.json");
    SceneValue root(file, file.root, "");
    root.checkKeys({"scenes"});
    SceneValue scenes = root.member("scenes");
    std::vector<std::string> order;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SceneValue entry = scenes.entry(i);
        std::string name = entry.text();
        if (!isPlainName(name)) entry.fail("a scene name is letters, digits, '_' and '-' only, not '" + name + "'");
        if (std::find(order.begin(), order.end(), name) != order.end()) entry.fail("scene '" + name + "' is listed twice");
        order.push_back(std::move(name));
    }
    // Stored only once the list is whole, so an error above leaves the flag unset and the next
    // call reads the file again.
    buildOrder_ = std::move(order);
    buildOrderRead_ = true;
    return buildOrder_;
}

bool SceneLibrary::has(std::string_view scene) const {
    std::error_code error;
    return isPlainName(scene) && std::filesystem::is_regular_file(dataDir_ / sceneFile(scene), error);
}

std::vector<ObjectId> SceneLibrary::instantiate(Engine& engine, std::string_view scene) {
    if (!isPlainName(scene)) {
        throw SceneDataError(sceneFile(scene), "", "a scene name is letters, digits, '_' and '-' only");
    }
    // Declared first so that it outlives the build, whose queued steps hold values pointing into
    // its files.
    SceneExpander expander(dataDir_);
    return SceneBuild(engine, classes_, [this](const std::string& name) { return model(name); })
        .run([&](ExpansionSink& sink) { expander.expandScene(scene, sink); });
}

std::vector<ObjectId> SceneLibrary::instantiate(Engine& engine, const Json& scene, const std::string& file) {
    // The file argument only names the data and is not opened here; includes inside the scene are
    // still read from the data folder.
    SceneExpander expander(dataDir_);
    return SceneBuild(engine, classes_, [this](const std::string& name) { return model(name); })
        .run([&](ExpansionSink& sink) { expander.expandJson(scene, file, sink); });
}

const Model* SceneLibrary::model(const std::string& name) {
    if (!modelsRead_) readModels();
    auto found = models_.find(name);
    return found == models_.end() ? nullptr : &found->second;
}

void SceneLibrary::readModels() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir_ / "models", error)) {
        if (entry.path().extension() == ".json") files.push_back("models/" + entry.path().filename().string());
    }
    // Directory order is unspecified. Sorting makes a model defined in two files fail at the same
    // one on each run.
    std::sort(files.begin(), files.end());
    std::map<std::string, Model, std::less<>> models;
    for (const auto& name : files) {
        DataFile file = readDataFile(dataDir_, name);
        SceneValue root(file, file.root, "");
        root.checkKeys({"models"});
        root.member("models").forEachMember([&](const std::string& model, const SceneValue& body) {
            body.checkKeys({"shapes", "shadow"});
            Model read{ComponentData::readShapes(body.member("shapes"))};
            if (const auto shadow = body.find("shadow")) read.shadow = shadow->flag();
            if (!models.try_emplace(model, std::move(read)).second) {
                body.fail("model '" + model + "' is defined twice");
            }
        });
    }
    // Replaced only after every file has been read, so a bad file leaves modelsRead_ false and the
    // next lookup starts over.
    models_ = std::move(models);
    modelsRead_ = true;
}

} // namespace qb
