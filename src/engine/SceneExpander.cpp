/*
 * Works in two passes: the files first, then the objects. collect() and include() store the
 * templates and each file's object list in members; expandEntries() then recurses through objects
 * and generators, stacks the layers of one object at a time and places its children between the
 * sink's enter() and leave(). Values point into files_ and copies_, deques that grow only at the
 * end, so those pointers hold while more is added. Templates, lists and the object count are not
 * cleared between calls, so one expander serves one scene.
 */
#include "engine/SceneExpander.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qb {
namespace {

// Counts the files on the include stack, the scene itself among them: with 32 open, one more
// include is refused.
constexpr std::size_t kMaxIncludeDepth = 32;

// Keys an object (or a template) may hold.
constexpr std::string_view kObjectKeys[] = {
    "name", "tag", "active", "keep", "position", "euler", "scale", "use", "components", "behaviours", "children"};

// The key that makes an entry a generator. readLayout() knows "grid" and "row" by name and treats
// whatever else is listed here as "repeat", so a new kind needs its own branch there.
constexpr std::string_view kGeneratorKinds[] = {"grid", "row", "repeat"};

// Relative, plain segments only, so an include can never leave the scenes folder.
bool staysInsideScenes(std::string_view path) {
    if (path.empty()) return false;
    for (char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.' || c == '/';
        if (!plain) return false;
    }
    std::size_t start = 0;
    // Runs with start equal to the size as well, which catches a trailing slash: in "a/" the
    // second segment begins at 2, is empty and fails. A leading or doubled slash gives an empty
    // segment too.
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string joinIncludes(const std::vector<std::string>& stack, const std::string& last) {
    std::string out;
    for (const auto& file : stack) out += file + " -> ";
    return out + last;
}

int readCount(const SceneValue& value) {
    int count = value.integer();
    if (count < 0 || count > SceneExpander::kMaxCopies) {
        value.fail("expected a count from 0 to " + std::to_string(SceneExpander::kMaxCopies));
    }
    return count;
}

// How many copies a generator makes and where each goes: `perRow` copies a row along `along`,
// then the next row one `across` further.
// User-interface copies step their rectangle's offset the same way, by `rectAlong` and `rectAcross`.
struct Layout {
    int count = 0;
    // The divisor in column() and row(), so it must be at least 1.
    int perRow = 1;
    int first = 1;
    Vec3 origin, along, across;
    Vec2 rectAlong, rectAcross;

    Vec3 offset(int i) const { return origin + along * column(i) + across * row(i); }
    Vec2 rectOffset(int i) const {
        return {rectAlong.x * column(i) + rectAcross.x * row(i), rectAlong.y * column(i) + rectAcross.y * row(i)};
    }
    // With perRow 3, copy 4 is in column 1 of row 1. Both numbers stay below kMaxCopies, which a
    // float still holds exactly.
    float column(int i) const { return static_cast<float>(i % perRow); }
    float row(int i) const { return static_cast<float>(i / perRow); }
};

constexpr int kMaxFirst = 1000000;

Layout readLayout(const SceneValue& body, std::string_view kind) {
    Layout layout;
    if (kind == "grid") {
        body.checkKeys({"template", "rows", "cols", "origin", "step", "rectStep", "first", "name"});
        int rows = readCount(body.member("rows"));
        int cols = readCount(body.member("cols"));
        // Widened before multiplying: two counts of 100000 each pass readCount(), but their
        // product, 10000000000, does not fit a 32-bit int.
        if (static_cast<std::int64_t>(rows) * cols > SceneExpander::kMaxCopies) {
            body.fail("a grid makes at most " + std::to_string(SceneExpander::kMaxCopies) + " copies");
        }
        layout.count = rows * cols;
        layout.perRow = std::max(cols, 1);
        if (auto step = body.find("step")) {   // rows along z, columns along x
            layout.along = {step->vec2().x, 0, 0};
            layout.across = {0, 0, step->vec2().y};
        }
        if (auto rectStep = body.find("rectStep")) {   // columns to the right, rows downwards
            layout.rectAlong = {rectStep->vec2().x, 0};
            layout.rectAcross = {0, rectStep->vec2().y};
        }
    } else if (kind == "row") {
        body.checkKeys({"template", "count", "origin", "step", "rectStep", "first", "name"});
        layout.count = readCount(body.member("count"));
        // The whole count is one row, so row() is 0 for each copy and the across vectors play no
        // part. The step may therefore point in any direction.
        layout.perRow = std::max(layout.count, 1);
        if (auto step = body.find("step")) layout.along = step->vec3();
        if (auto rectStep = body.find("rectStep")) layout.rectAlong = rectStep->vec2();
    } else {
        body.checkKeys({"template", "count", "first", "name"});
        layout.count = readCount(body.member("count"));
    }
    if (auto origin = body.find("origin")) layout.origin = origin->vec3();
    if (auto first = body.find("first")) {
        layout.first = first->integer();
        if (layout.first < -kMaxFirst || layout.first > kMaxFirst) {
            first->fail("expected a first number from " + std::to_string(-kMaxFirst) + " to " + std::to_string(kMaxFirst));
        }
    }
    return layout;
}

} // namespace

std::optional<SceneValue> ExpandedObject::find(std::string_view key) const {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if (auto found = layer->find(key)) return found;
    }
    return std::nullopt;
}

void SceneExpander::expandScene(std::string_view scene, ExpansionSink& sink) {
    const DataFile& file = files_.emplace_back(readDataFile(dataDir_, "scenes/" + std::string(scene) + ".json"));
    SceneValue root(file, file.root, "");
    root.checkKeys({"scene", "include", "templates", "objects"});
    SceneValue declared = root.member("scene");
    if (declared.text() != scene) declared.fail("the file holds scene '" + declared.text() + "', not '" + std::string(scene) + "'");
    expandFrom(file, sink);
}

void SceneExpander::expandJson(const Json& scene, std::string file, ExpansionSink& sink) {
    const DataFile& data = files_.emplace_back(DataFile{std::move(file), scene});
    SceneValue root(data, data.root, "");
    root.checkKeys({"scene", "include", "templates", "objects"});
    if (auto declared = root.find("scene")) declared->text();
    expandFrom(data, sink);
}

void SceneExpander::expandFrom(const DataFile& scene, ExpansionSink& sink) {
    std::vector<std::string> includeStack;
    // Finishes before the first object is expanded, so a template may stand in a file included
    // later, and a broken include is reported before the sink has been told of anything.
    collect(scene, includeStack);
    sink_ = &sink;
    for (const SceneValue& list : objectLists_) expandEntries(list, 0);
    sink_ = nullptr;
}

// Templates first, from every file, so any object may use any of them.
void SceneExpander::collect(const DataFile& file, std::vector<std::string>& includeStack) {
    SceneValue root(file, file.root, "");
    includeStack.push_back(file.name);
    if (auto templates = root.find("templates")) {
        templates->forEachMember([&](const std::string& name, const SceneValue& body) {
            body.requireObject();
            // Names are shared by the whole scene, so a clash between two files is an error too.
            // The chain stays empty until resolve() fills it.
            if (!templates_.try_emplace(name, Template{body, {}}).second) body.fail("template '" + name + "' is defined twice");
        });
    }
    if (auto objects = root.find("objects")) {
        objects->requireList();
        // Ahead of the includes, so a file's own objects are built before those of the files it
        // includes.
        objectLists_.push_back(*objects);
    }
    if (auto includes = root.find("include")) {
        for (std::size_t i = 0; i < includes->size(); ++i) include(includes->entry(i), includeStack);
    }
    includeStack.pop_back();
}

void SceneExpander::include(const SceneValue& entry, std::vector<std::string>& includeStack) {
    std::string path = entry.text();
    if (!staysInsideScenes(path)) entry.fail("an include must be a relative path inside the scenes folder, not '" + path + "'");
    std::string name = "scenes/" + path;
    // Tested before the search of files_, which also holds the files on the stack and would report
    // a cycle merely as a second include. If a.json includes b.json and that includes a.json, the
    // message lists scenes/a.json -> scenes/b.json -> scenes/a.json.
    if (std::find(includeStack.begin(), includeStack.end(), name) != includeStack.end()) {
        entry.fail("include cycle: " + joinIncludes(includeStack, name));
    }
    if (std::any_of(files_.begin(), files_.end(), [&](const DataFile& f) { return f.name == name; })) {
        entry.fail("'" + name + "' is included twice");
    }
    if (includeStack.size() >= kMaxIncludeDepth) entry.fail("includes nest more than " + std::to_string(kMaxIncludeDepth) + " deep");
    std::error_code error;
    if (!std::filesystem::is_regular_file(dataDir_ / name, error)) entry.fail("missing file '" + name + "'");
    const DataFile& included = files_.emplace_back(readDataFile(dataDir_, name));
    SceneValue(included, included.root, "").checkKeys({"include", "templates", "objects"});
    collect(included, includeStack);
}

void SceneExpander::expandEntries(const SceneValue& list, int depth) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        SceneValue entry = list.entry(i);
        entry.requireObject();
        auto generator = std::find_if(std::begin(kGeneratorKinds), std::end(kGeneratorKinds),
                                      [&](std::string_view kind) { return entry.json().contains(kind); });
        if (generator != std::end(kGeneratorKinds)) {
            expandGenerator(entry, *generator, depth);
        } else {
            expandObject(entry, depth, {});
        }
    }
}

void SceneExpander::expandObject(const SceneValue& object, int depth, ExpandedObject made) {
    if (depth >= kMaxDepth) object.fail("objects nest more than " + std::to_string(kMaxDepth) + " deep");
    if (++objectCount_ > kMaxObjects) object.fail("the scene makes more than " + std::to_string(kMaxObjects) + " objects");
    object.checkKeys(kObjectKeys);

    const Template* used = nullptr;
    if (auto use = object.find("use")) {
        used = &resolve(*use, 0);
        // Catches a template whose children use it again, which resolve() cannot see because it
        // follows only "use". Addresses can be compared because the map's nodes stay put.
        if (std::find(expanding_.begin(), expanding_.end(), used) != expanding_.end()) {
            use->fail("template cycle: '" + use->text() + "' contains itself");
        }
        // Template bodies are shared between objects, so each layer is tied to the generator copy
        // that the using object belongs to.
        for (const SceneValue& layer : used->chain) made.layers.push_back(layer.inCopy(object.copy()));
    }
    made.layers.push_back(object);

    sink_->enter(made);
    if (used) expanding_.push_back(used);
    // Children add up over the layers, base first, unlike find(), which picks one value.
    for (const SceneValue& layer : made.layers) {
        if (auto children = layer.find("children")) expandEntries(*children, depth + 1);
    }
    if (used) expanding_.pop_back();
    sink_->leave();
}

const SceneExpander::Template& SceneExpander::resolve(const SceneValue& use, int depth) {
    std::string name = use.text();
    auto found = templates_.find(name);
    if (found == templates_.end()) use.fail("unknown template '" + name + "'");
    Template& entry = found->second;
    if (entry.resolved) return entry;
    // The flag is set while the chain below is followed, so meeting it here means the template has
    // led back to itself.
    if (entry.resolving) use.fail("template cycle: '" + name + "' uses itself");
    if (depth >= kMaxDepth) use.fail("templates use each other more than " + std::to_string(kMaxDepth) + " deep");
    entry.resolving = true;
    entry.body.checkKeys(kObjectKeys);
    std::vector<SceneValue> chain;
    // Base first: if c uses b and b uses a, the chain of c is a, b, c.
    if (auto inner = entry.body.find("use")) chain = resolve(*inner, depth + 1).chain;
    chain.push_back(entry.body);
    entry.chain = std::move(chain);
    entry.resolving = false;
    entry.resolved = true;
    return entry;
}

void SceneExpander::expandGenerator(const SceneValue& entry, std::string_view kind, int depth) {
    entry.checkKeys({kind});
    SceneValue body = entry.member(kind);
    Layout layout = readLayout(body, kind);
    SceneValue pattern = body.member("template");
    pattern.requireObject();
    auto name = body.find("name");
    if (name) name->text();   // a string, checked once rather than per copy

    for (int i = 0; i < layout.count; ++i) {
        Vec3 offset = layout.offset(i);
        // Finite steps can still overflow a float: with a step of 1e38, copy 4 is already
        // infinite.
        if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
            body.fail("copy " + std::to_string(i) + " lies out of range");
        }
        // Kept as long as the expander, since the values made below hold its address. The last
        // member links to the copy of the enclosing generator, if there is one.
        const GeneratedCopy& copy = copies_.emplace_back(GeneratedCopy{i, layout.first, entry.copy()});
        ExpandedObject placed;
        if (name) placed.generatedName = name->inCopy(&copy);
        placed.generatedOffset = offset;
        placed.generatedRectOffset = layout.rectOffset(i);
        // The depth is passed on unchanged: the copies take the generator's place among its
        // siblings, and only objects add a level.
        expandObject(pattern.inCopy(&copy), depth, std::move(placed));
    }
}

} // namespace qb
