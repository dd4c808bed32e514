#pragma once
// How a field's type is described to the engine, which reads its values from scene data and
// shows them to the driver. The description holds no data format: game code never sees one.
// One description per type; game enums get theirs by declaring `enumNames(T)` (see below).
#include "platform/List.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qb {

enum class FieldKind { Int, Float, Bool, Text, Vec3, Object, Component, List, Enum };

struct FieldType {
    FieldKind kind;
    const char* name;   // as the driver shows it: "int", "component", "list", ...

    // Component: the object a reference names, setting one, and whether an object carries the
    // component the field needs.
    SceneObject (*object)(const void* value) = nullptr;
    void (*setObject)(void* value, SceneObject object) = nullptr;
    bool (*carries)(SceneObject object) = nullptr;

    // List: the entries' type, reading them, and replacing them all. `replace` builds a new list
    // of `count` entries, each filled by `fill`, and puts it in place only when every fill
    // succeeded.
    const FieldType* entry = nullptr;
    std::size_t (*size)(const void* list) = nullptr;
    const void* (*at)(const void* list, std::size_t index) = nullptr;
    void* (*mutableAt)(void* list, std::size_t index) = nullptr;
    using Fill = void (*)(void* entry, std::size_t index, void* context);
    void (*replace)(void* list, std::size_t count, Fill fill, void* context) = nullptr;

    // Enum: its names by value, and the value as a number.
    std::span<const std::string_view> (*names)() = nullptr;
    std::size_t (*get)(const void* value) = nullptr;
    void (*set)(void* value, std::size_t index) = nullptr;
};

template <class T, class = void>
struct FieldTypeOf;

// The description of T, one per type for the whole program.
template <class T>
inline constexpr FieldType kFieldType = FieldTypeOf<T>::describe();

template <>
struct FieldTypeOf<int> {
    static constexpr FieldType describe() { return {FieldKind::Int, "int"}; }
};
template <>
struct FieldTypeOf<float> {
    static constexpr FieldType describe() { return {FieldKind::Float, "float"}; }
};
template <>
struct FieldTypeOf<bool> {
    static constexpr FieldType describe() { return {FieldKind::Bool, "bool"}; }
};
template <>
struct FieldTypeOf<std::string> {
    static constexpr FieldType describe() { return {FieldKind::Text, "string"}; }
};
template <>
struct FieldTypeOf<Vec3> {
    static constexpr FieldType describe() { return {FieldKind::Vec3, "vec3"}; }
};
template <>
struct FieldTypeOf<SceneObject> {
    static constexpr FieldType describe() { return {FieldKind::Object, "object"}; }
};

template <class T>
struct FieldTypeOf<Ref<T>> {
    static constexpr FieldType describe() {
        FieldType type{FieldKind::Component, "component"};
        type.object = [](const void* value) { return static_cast<const Ref<T>*>(value)->sceneObject(); };
        type.setObject = [](void* value, SceneObject object) { *static_cast<Ref<T>*>(value) = Ref<T>(object); };
        type.carries = [](SceneObject object) { return object.template has<T>(); };
        return type;
    }
};

template <class T>
struct FieldTypeOf<List<T>> {
    static constexpr FieldType describe() {
        FieldType type{FieldKind::List, "list"};
        type.entry = &kFieldType<T>;
        type.size = [](const void* list) { return static_cast<std::size_t>(static_cast<const List<T>*>(list)->size()); };
        type.at = [](const void* list, std::size_t index) -> const void* {
            return &(*static_cast<const List<T>*>(list))[static_cast<int>(index)];
        };
        type.mutableAt = [](void* list, std::size_t index) -> void* { return &(*static_cast<List<T>*>(list))[static_cast<int>(index)]; };
        type.replace = [](void* list, std::size_t count, FieldType::Fill fill, void* context) {
            List<T> parsed;
            for (std::size_t i = 0; i < count; ++i) {
                T item{};
                fill(&item, i, context);
                parsed.push_back(std::move(item));
            }
            *static_cast<List<T>*>(list) = std::move(parsed);
        };
        return type;
    }
};

// Enums: declare `std::span<const std::string_view> enumNames(E)` next to the enum; values are
// written by name in scene data.
template <class E>
struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldType describe() {
        FieldType type{FieldKind::Enum, "enum"};
        type.names = [] { return enumNames(E{}); };
        type.get = [](const void* value) { return static_cast<std::size_t>(*static_cast<const E*>(value)); };
        type.set = [](void* value, std::size_t index) { *static_cast<E*>(value) = static_cast<E>(index); };
        return type;
    }
};

} // namespace qb
