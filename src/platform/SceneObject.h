#pragma once
// A handle to a scene object. Every call checks that the object still lives and throws
// MissingReference when it is unassigned or destroyed.
#include "platform/Failure.h"
#include "platform/Math.h"
#include "platform/ObjectId.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qb {

class Component;
class Behaviour;

class SceneObject {
public:
    SceneObject() = default;
    explicit SceneObject(ObjectId id) : id_(id) {}

    ObjectId id() const { return id_; }
    bool alive() const;                        // assigned and not destroyed
    explicit operator bool() const { return alive(); }
    friend bool operator==(const SceneObject& a, const SceneObject& b) { return a.id_ == b.id_; }

    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const { return this->tag() == tag; }
    void setTag(std::string tag) const;

    void setActive(bool active) const;
    bool activeSelf() const;
    bool activeInHierarchy() const;

    SceneObject parent() const;                 // unassigned for a root object
    int childCount() const;
    SceneObject child(int index) const;         // IndexOutOfRange beyond the children
    SceneObject find(std::string_view path) const; // "A/B/C" below this object; unassigned if none
    void setParent(SceneObject parent) const;   // keeps the local pose

    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p) const;
    Vec3 position() const;                     // world
    void setPosition(Vec3 p) const;
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(Vec3 e) const;
    Vec3 eulerAngles() const;                  // world
    void setEulerAngles(Vec3 e) const;
    Quat rotation() const;                     // world
    void rotate(Vec3 degrees) const;           // about the object's own axes
    Vec3 localScale() const;
    void setLocalScale(Vec3 s) const;

    // Components: one of each kind per object.
    template <class T> T& get() const;         // MissingComponent when absent
    template <class T> T* tryGet() const;
    template <class T> bool has() const { return tryGet<T>() != nullptr; }
    template <class T> T& add() const;

    void destroy() const;                      // takes effect at the end of the frame
    void keepAcrossLoads() const;              // survives single scene loads

    const std::vector<std::unique_ptr<Component>>& components() const;

private:
    Component& addComponent(std::unique_ptr<Component> component) const;
    [[noreturn]] void failMissingComponent(const std::type_info& type) const;

    ObjectId id_;
};

} // namespace qb

#include "platform/Component.h"

namespace qb {

template <class T>
T* SceneObject::tryGet() const {
    for (const auto& component : components()) {
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
T& SceneObject::get() const {
    if (T* found = tryGet<T>()) return *found;
    failMissingComponent(typeid(T));
}

// Behaviours are made through the class registry, never here.
template <class T>
T& SceneObject::add() const {
    static_assert(!std::is_base_of_v<Behaviour, T>, "add behaviours through the engine");
    if (T* found = tryGet<T>()) return *found;
    return static_cast<T&>(addComponent(std::make_unique<T>()));
}

} // namespace qb
