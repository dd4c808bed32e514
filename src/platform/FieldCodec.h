#pragma once
// How a field's value is read from scene data and shown to the driver. One codec per type;
// game enums get theirs by declaring `enumNames(T)` (see EnumCodec below).
#include "platform/SceneObject.h"
#include "platform/List.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace qb {

using Json = nlohmann::json;

// Bad scene data for one value; the loader adds the file and the place.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a codec needs from the loader: object paths turned into objects.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual SceneObject resolve(const std::string& path) const = 0; // throws DataError
};

// The driver shows a reference as {"$object": serial} and expands it.
Json objectToJson(SceneObject object);

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static constexpr const char* kType = "int";
    static void assign(int& out, const Json& in, const ReferenceResolver&) {
        if (!in.is_number_integer()) throw DataError("expected an integer");
        constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        if (in.is_number_unsigned()) {
            if (in.get<std::uint64_t>() > kMax) throw DataError("integer out of range");
            out = static_cast<int>(in.get<std::uint64_t>());
            return;
        }
        auto value = in.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw DataError("integer out of range");
        out = static_cast<int>(value);
    }
    static Json toJson(const int& value) { return value; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kType = "float";
    static void assign(float& out, const Json& in, const ReferenceResolver&) {
        if (!in.is_number()) throw DataError("expected a number");
        double value = in.get<double>();
        if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) throw DataError("number out of range");
        out = static_cast<float>(value);
    }
    static Json toJson(const float& value) { return value; }
};

template <>
struct FieldCodec<bool> {
    static constexpr const char* kType = "bool";
    static void assign(bool& out, const Json& in, const ReferenceResolver&) {
        if (!in.is_boolean()) throw DataError("expected true or false");
        out = in.get<bool>();
    }
    static Json toJson(const bool& value) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kType = "string";
    static void assign(std::string& out, const Json& in, const ReferenceResolver&) {
        if (!in.is_string()) throw DataError("expected a string");
        out = in.get<std::string>();
    }
    static Json toJson(const std::string& value) { return value; }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kType = "vec3";
    static void assign(Vec3& out, const Json& in, const ReferenceResolver& refs);
    static Json toJson(const Vec3& value) { return Json::array({value.x, value.y, value.z}); }
};

template <>
struct FieldCodec<SceneObject> {
    static constexpr const char* kType = "object";
    static void assign(SceneObject& out, const Json& in, const ReferenceResolver& refs) {
        if (in.is_null()) {
            out = SceneObject();
            return;
        }
        if (!in.is_string()) throw DataError("expected an object path or null");
        out = refs.resolve(in.get<std::string>());
    }
    static Json toJson(const SceneObject& value) { return objectToJson(value); }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kType = "component";
    static void assign(Ref<T>& out, const Json& in, const ReferenceResolver& refs) {
        SceneObject object;
        FieldCodec<SceneObject>::assign(object, in, refs);
        if (object.id().assigned() && !object.template has<T>())
            throw DataError("object '" + object.name() + "' lacks the component this field needs");
        out = Ref<T>(object);
    }
    static Json toJson(const Ref<T>& value) { return objectToJson(value.sceneObject()); }
};

template <class T>
struct FieldCodec<List<T>> {
    static constexpr const char* kType = "list";
    static void assign(List<T>& out, const Json& in, const ReferenceResolver& refs) {
        if (!in.is_array()) throw DataError("expected a list");
        List<T> parsed;
        for (std::size_t i = 0; i < in.size(); ++i) {
            T item{};
            try {
                FieldCodec<T>::assign(item, in[i], refs);
            } catch (const DataError& e) {
                throw DataError("entry " + std::to_string(i) + ": " + e.what());
            }
            parsed.push_back(std::move(item));
        }
        out = std::move(parsed);
    }
    static Json toJson(const List<T>& value) {
        Json out = Json::array();
        for (const auto& item : value) out.push_back(FieldCodec<T>::toJson(item));
        return out;
    }
};

// Enums: declare `std::span<const std::string_view> enumNames(E)` next to the enum; values are
// written by name in scene data.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kType = "enum";
    static void assign(E& out, const Json& in, const ReferenceResolver&) {
        if (!in.is_string()) throw DataError("expected an enum name");
        auto names = enumNames(E{});
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == in.get<std::string>()) {
                out = static_cast<E>(i);
                return;
            }
        }
        throw DataError("unknown value '" + in.get<std::string>() + "'");
    }
    static Json toJson(const E& value) {
        auto names = enumNames(E{});
        auto index = static_cast<std::size_t>(value);
        return index < names.size() ? Json(std::string(names[index])) : Json(static_cast<long long>(index));
    }
};

} // namespace qb
