/*
 * Turns a textual reference into a live scene object, or a dotted class member into its field's
 * value. resolve cuts the reference into steps, head picks the starting object from the first one,
 * and child goes down one level for each step after it. When the first step is a class followed by
 * a dot, head hands it to fieldObject, which reads the field through fieldValue and looks the id
 * it holds up in the world. Problems found on the way are thrown as DriverError with the text
 * concerned, so no caller has to test the returned object.
 */
#include "driver/RefResolver.h"

#include "driver/DriverError.h"

#include "engine/Engine.h"
#include "engine/InQuotes.h"
#include "engine/ObjectPath.h"

#include <charconv>
#include <optional>

namespace qb {
namespace {

// The whole text has to be the number: "12" gives 12, while "12x" stops short of the end and gives
// nullopt, as do empty text and a value too large for T.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

// "[N]" -> N; nullopt when the segment is not bracketed. A bracketed non-index is an error.
std::optional<std::size_t> bracketIndex(std::string_view segment) {
    if (!objectPath::bracketed(segment)) return std::nullopt;
    auto index = objectPath::index(segment);
    // The outer brackets are cut off for the message, so "[x]" is reported as x.
    if (!index) throw DriverError(inQuotes(segment.substr(1, segment.size() - 2)) + " is not an index");
    return index;
}

// The name is a view into the text given to splitIndex, so it must not outlive that text. Without
// an index the whole field is meant.
struct IndexedName {
    std::string_view name;
    std::optional<std::size_t> index;
};

// "levels[7]" -> levels, 7
IndexedName splitIndex(std::string_view member) {
    auto open = member.find('[');
    if (open == std::string_view::npos) return {member, std::nullopt};
    auto index = bracketIndex(member.substr(open));
    // For head and child an unbracketed segment is simply a name, but here a bracket was already
    // seen, so it is an error.
    if (!index) throw DriverError(inQuotes(member) + " is not NAME or NAME[i]");
    return {member.substr(0, open), index};
}

} // namespace

SceneObject RefResolver::resolve(std::string_view ref) const {
    if (ref.empty()) throw DriverError("empty object reference");
    const std::vector<std::string_view> steps = objectPath::steps(ref);
    SceneObject at = head(steps.front());
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].empty()) throw DriverError("empty step in " + inQuotes(ref));
        at = child(at, steps[i]);
    }
    return at;
}

// The forms are tried in a fixed order: id, position, class, root name. A class therefore hides a
// root object of the same name, which can still be reached by "[N]" or "#ID".
SceneObject RefResolver::head(std::string_view segment) const {
    if (segment.empty()) throw DriverError("empty step at the start of the reference");
    if (segment.front() == '#') {
        auto serial = parseNumber<std::uint64_t>(segment.substr(1));
        if (!serial) throw DriverError(inQuotes(segment) + " is not an object id");
        SceneObject found(engine_.world().find(*serial));
        // A well-formed number may still belong to no object, so liveness is tested apart from the
        // parsing.
        if (!found.alive()) throw DriverError("no live object has id " + std::string(segment));
        return found;
    }
    const auto& roots = engine_.world().roots();
    if (auto index = bracketIndex(segment)) {
        if (*index >= roots.size()) {
            throw DriverError("there is no root object [" + std::to_string(*index) + "] (there are " +
                              std::to_string(roots.size()) + ")");
        }
        return SceneObject(roots[*index]);
    }
    // Without a dot, find gives npos and substr keeps the whole segment; "A.b[2]" gives "A". If
    // that is no class, the full segment is still tried as a root name, dot included.
    std::string_view className = segment.substr(0, segment.find('.'));
    if (const ClassInfo* info = engine_.classes().find(className)) {
        if (className.size() == segment.size()) return SceneObject(requireInstance(*info).ownerId());
        return fieldObject(segment);
    }
    // Among roots with the same name the first in root order wins.
    for (ObjectId root : roots) {
        if (engine_.world().get(root).name == segment) return SceneObject(root);
    }
    throw DriverError("no class or root object named " + inQuotes(segment));
}

SceneObject RefResolver::fieldObject(std::string_view dotted) const {
    Json value = fieldValue(dotted);
    if (value.is_null()) throw DriverError(std::string(dotted) + " refers to no object");
    if (value.is_array()) throw DriverError(std::string(dotted) + " is a list; name an entry with [i]");
    // contains has to come before the subscript, which would add a missing key to the value.
    if (!value.is_object() || !value.contains("$object") || !value["$object"].is_number_unsigned()) {
        throw DriverError(std::string(dotted) + " is not an object reference");
    }
    SceneObject found(engine_.world().find(value["$object"].get<std::uint64_t>()));
    if (!found.alive()) throw DriverError(std::string(dotted) + " refers to an object that is gone");
    return found;
}

SceneObject RefResolver::child(SceneObject parent, std::string_view segment) const {
    if (auto index = bracketIndex(segment)) {
        const auto count = static_cast<std::size_t>(parent.childCount());
        if (*index >= count) {
            throw DriverError(inQuotes(parent.name()) + " has no child [" + std::to_string(*index) + "] (it has " +
                              std::to_string(count) + ")");
        }
        // The index was compared with the child count first, so a huge one is refused before it
        // could be narrowed to int.
        return parent.child(static_cast<int>(*index));
    }
    SceneObject found = parent.find(segment);
    if (!found.id().assigned()) throw DriverError(inQuotes(parent.name()) + " has no child " + inQuotes(segment));
    return found;
}

const ClassInfo& RefResolver::classNamed(std::string_view name) const {
    const ClassInfo* info = engine_.classes().find(name);
    if (!info) throw DriverError("unknown class " + inQuotes(name));
    return *info;
}

// "A.b.c" gives class A and the name "b.c". Only the class is checked here; the caller has to look
// the name up.
ClassMember RefResolver::member(std::string_view dotted) const {
    auto dot = dotted.find('.');
    if (dot == std::string_view::npos) throw DriverError(inQuotes(dotted) + " is not CLASS.NAME");
    return {classNamed(dotted.substr(0, dot)), dotted.substr(dot + 1)};
}

Behaviour* RefResolver::liveInstance(const ClassInfo& info) const {
    if (info.publishedInstance) {
        if (Behaviour* published = info.publishedInstance()) return published;
    }
    World& world = engine_.world();
    Behaviour* found = nullptr;
    for (ObjectId root : world.roots()) {
        // The visitor cannot end the walk, so the test on found keeps the first match and turns
        // the remaining visits into no-ops.
        world.walk(root, [&](ObjectId id) {
            if (!found && world.activeInHierarchy(id)) found = findBehaviour(SceneObject(id), info.name);
        });
        if (found) break;
    }
    return found;
}

Behaviour& RefResolver::requireInstance(const ClassInfo& info) const {
    Behaviour* live = liveInstance(info);
    if (!live) throw DriverError("no live instance of " + info.name);
    return *live;
}

Json RefResolver::fieldValue(std::string_view dotted) const {
    // this-> is needed because the binding being declared is also called member and hides the
    // method.
    auto [owner, member] = this->member(dotted);
    auto [name, index] = splitIndex(member);
    Json value;
    // Instance fields are looked up before static ones, and only they ask for a live instance.
    if (const FieldInfo* field = owner.field(name)) {
        value = readField(*field, requireInstance(owner));
    } else if (const StaticFieldInfo* staticField = owner.staticField(name)) {
        value = readStaticField(*staticField);
    } else {
        throw DriverError(owner.name + " has no field " + inQuotes(name));
    }
    // The index is applied after the whole field has been read: for "A.levels[7]" the list is
    // fetched first and needs at least 8 entries.
    if (!index) return value;
    if (!value.is_array()) throw DriverError(owner.name + "." + std::string(name) + " is not a list");
    if (*index >= value.size()) {
        throw DriverError(std::string(dotted) + " is beyond the list's " + std::to_string(value.size()) + " entries");
    }
    return value[*index];
}

} // namespace qb
