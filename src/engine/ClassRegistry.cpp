/*
 * Looks up classes and their members by name, and finds the behaviour of a class on an object. A
 * miss is answered with null, so callers have to test the result.
 */
#include "platform/Reflection.h"

namespace qb {
namespace {

// The first item with the name wins. The pointer leads into the vector itself and is good only
// while that is not changed.
template <class T>
const T* byName(const std::vector<T>& items, std::string_view name) {
    for (const T& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

} // namespace

const FieldInfo* ClassInfo::field(std::string_view name) const { return byName(fields, name); }
const StaticFieldInfo* ClassInfo::staticField(std::string_view name) const { return byName(statics, name); }
const OperationInfo* ClassInfo::operation(std::string_view name) const { return byName(operations, name); }

Behaviour* findBehaviour(SceneObject object, std::string_view className) {
    for (const auto& component : object.components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        // The name has to match the behaviour's own class exactly.
        if (behaviour && behaviour->classInfo().name == className) return behaviour;
    }
    return nullptr;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

void ClassRegistry::resetStatics() const {
    for (const auto& [name, info] : classes_) {
        for (const auto& reset : info->staticResets) reset();
    }
}

// The registry keeps ownership; the pointers are listed in the map's order.
std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : classes_) out.push_back(info.get());
    return out;
}

} // namespace qb
