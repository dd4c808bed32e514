#pragma once
// Turns the driver's object references into objects:
//   CLASS                the object carrying the class's live instance
//   CLASS.FIELD[i]       the object a field (or entry i of a list field) refers to
//   #ID                  a live object by the id answers show
//   Name, [N]            a root object by name or position
// each followed by any number of /Name or /[N] steps down to a child.
#include "engine/FieldJson.h"
#include "platform/SceneObject.h"
#include "platform/Reflection.h"

#include <string_view>

namespace qb {

class Engine;

// "CLASS.NAME" split at its first dot, with the class looked up.
struct ClassMember {
    const ClassInfo& owner;
    std::string_view name;
};

class RefResolver {
public:
    explicit RefResolver(Engine& engine) : engine_(engine) {}

    SceneObject resolve(std::string_view ref) const;   // DriverError when it names no live object

    const ClassInfo& classNamed(std::string_view name) const;
    ClassMember member(std::string_view dotted) const;
    // Its published instance, else the first one on an active object, roots depth-first.
    Behaviour* liveInstance(const ClassInfo& info) const;
    Behaviour& requireInstance(const ClassInfo& info) const;
    // The value of CLASS.FIELD or CLASS.FIELD[i] as its codec shows it, references unexpanded.
    // Static fields need no live instance.
    Json fieldValue(std::string_view dotted) const;

private:
    SceneObject head(std::string_view segment) const;
    SceneObject fieldObject(std::string_view dotted) const;
    SceneObject child(SceneObject parent, std::string_view segment) const;

    Engine& engine_;
};

} // namespace qb
