/*
 * Converts between JSON and typed memory, choosing the conversion by the kind in a FieldType.
 * assignValue and valueToJson are the two dispatchers; lists call back into them for each entry,
 * so lists of lists need no code of their own. The single-value readers check the JSON fully
 * before they store, and report a misfit by throwing DataError. References are not symmetric: they
 * are read from a path string or null but written as an object with a serial, so written output
 * cannot be read back as a reference.
 */
#include "engine/FieldJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qb {
namespace {

// The JSON library keeps non-negative integers it parses as unsigned and negative ones as signed,
// so each form has its own range check. A number such as 3.0 is stored as floating point and is
// refused.
void assignInt(int& out, const Json& in) {
    if (!in.is_number_integer()) throw DataError("expected an integer");
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (in.is_number_unsigned()) {
        // Tested while still unsigned: 18446744073709551615 read as a signed 64-bit value would
        // turn into -1 and pass the signed range check below.
        if (in.get<std::uint64_t>() > kMax) throw DataError("integer out of range");
        out = static_cast<int>(in.get<std::uint64_t>());
        return;
    }
    auto value = in.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw DataError("integer out of range");
    }
    out = static_cast<int>(value);
}

void assignFloat(float& out, const Json& in) {
    if (!in.is_number()) throw DataError("expected a number");
    double value = in.get<double>();
    // NaN compares false with everything, so the size test alone would let it through. 1e39 is a
    // finite double but beyond the largest float, about 3.4e38, and is refused before the cast.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) throw DataError("number out of range");
    out = static_cast<float>(value);
}

void assignVec3(Vec3& out, const Json& in) {
    if (!in.is_array() || in.size() != 3) throw DataError("expected [x, y, z]");
    // Read into a temporary first, so [1, 2, "x"] throws at the third part with the target vector
    // untouched.
    float parts[3];
    for (std::size_t i = 0; i < 3; ++i) assignFloat(parts[i], in[i]);
    out = {parts[0], parts[1], parts[2]};
}

void assignObject(SceneObject& out, const Json& in, const ReferenceResolver& refs) {
    if (in.is_null()) {
        out = SceneObject();
        return;
    }
    if (!in.is_string()) throw DataError("expected an object path or null");
    out = refs.resolve(in.get<std::string>());
}

// A component field is written in scene data as the path of the object that carries it. The object
// is resolved first, then the field type picks its component from it.
void assignComponent(const FieldType& type, void* out, const Json& in, const ReferenceResolver& refs) {
    SceneObject object;
    assignObject(object, in, refs);
    // A null reference gives an unassigned object, which skips this check and clears the field
    // through setObject.
    if (object.id().assigned() && !type.carries(object)) {
        throw DataError("object '" + object.name() + "' lacks the component this field needs");
    }
    type.setObject(out, object);
}

// What the list callback needs, passed through its void pointer because the lambda captures
// nothing. It holds references only, so it is valid just while assignList runs.
struct ListEntries {
    const FieldType& entry;
    const Json& in;
    const ReferenceResolver& refs;
};

void assignList(const FieldType& type, void* out, const Json& in, const ReferenceResolver& refs) {
    if (!in.is_array()) throw DataError("expected a list");
    ListEntries entries{*type.entry, in, refs};
    type.replace(out, in.size(), [](void* item, std::size_t i, void* context) {
        const auto& from = *static_cast<ListEntries*>(context);
        try {
            assignValue(from.entry, item, from.in[i], from.refs);
        } catch (const DataError& e) {
            // Each list level adds its own position, so a bad value in a nested list reads "entry
            // 2: entry 0: expected an integer".
            throw DataError("entry " + std::to_string(i) + ": " + e.what());
        }
    }, &entries);
}

// Names must match exactly, case included. The position in the names list is what gets stored, so
// reordering the names changes what a stored index means.
void assignEnum(const FieldType& type, void* out, const Json& in) {
    if (!in.is_string()) throw DataError("expected an enum name");
    auto names = type.names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == in.get<std::string>()) {
            type.set(out, i);
            return;
        }
    }
    throw DataError("unknown value '" + in.get<std::string>() + "'");
}

Json enumToJson(const FieldType& type, const void* value) {
    auto names = type.names();
    const std::size_t index = type.get(value);
    // An index past the last name is shown as a plain number rather than read out of bounds.
    return index < names.size() ? Json(std::string(names[index])) : Json(static_cast<long long>(index));
}

Json listToJson(const FieldType& type, const void* list) {
    // Starts as an array, since a default Json is null and an empty list must show as [].
    Json out = Json::array();
    for (std::size_t i = 0; i < type.size(list); ++i) out.push_back(valueToJson(*type.entry, type.at(list, i)));
    return out;
}

} // namespace

Json objectToJson(SceneObject object) {
    if (!object.alive()) return nullptr;
    return Json{{"$object", object.id().serial}};
}

// The casts are unchecked: value must point at a variable of exactly the type that the kind stands
// for.
void assignValue(const FieldType& type, void* value, const Json& in, const ReferenceResolver& refs) {
    switch (type.kind) {
    case FieldKind::Int: assignInt(*static_cast<int*>(value), in); return;
    case FieldKind::Float: assignFloat(*static_cast<float*>(value), in); return;
    case FieldKind::Bool:
        if (!in.is_boolean()) throw DataError("expected true or false");
        *static_cast<bool*>(value) = in.get<bool>();
        return;
    case FieldKind::Text:
        if (!in.is_string()) throw DataError("expected a string");
        *static_cast<std::string*>(value) = in.get<std::string>();
        return;
    case FieldKind::Vec3: assignVec3(*static_cast<Vec3*>(value), in); return;
    case FieldKind::Object: assignObject(*static_cast<SceneObject*>(value), in, refs); return;
    case FieldKind::Component: assignComponent(type, value, in, refs); return;
    case FieldKind::List: assignList(type, value, in, refs); return;
    case FieldKind::Enum: assignEnum(type, value, in); return;
    }
}

Json valueToJson(const FieldType& type, const void* value) {
    switch (type.kind) {
    case FieldKind::Int: return *static_cast<const int*>(value);
    case FieldKind::Float: return *static_cast<const float*>(value);
    case FieldKind::Bool: return *static_cast<const bool*>(value);
    case FieldKind::Text: return *static_cast<const std::string*>(value);
    case FieldKind::Vec3: {
        const Vec3& v = *static_cast<const Vec3*>(value);
        return Json::array({v.x, v.y, v.z});
    }
    case FieldKind::Object: return objectToJson(*static_cast<const SceneObject*>(value));
    case FieldKind::Component: return objectToJson(type.object(value));
    case FieldKind::List: return listToJson(type, value);
    case FieldKind::Enum: return enumToJson(type, value);
    }
    // Reached only when the kind matches none of the cases above.
    return nullptr;
}

void assignField(const FieldInfo& field, Behaviour& behaviour, const Json& in, const ReferenceResolver& refs) {
    assignValue(*field.type, field.address(behaviour), in, refs);
}

Json readField(const FieldInfo& field, Behaviour& behaviour) { return valueToJson(*field.type, field.address(behaviour)); }

// A static field carries the address of its variable, so no behaviour is needed to read it.
Json readStaticField(const StaticFieldInfo& field) { return valueToJson(*field.type, field.variable); }

} // namespace qb
