#pragma once
// A reference to a component of a scene object, filled from scene data by object path.
#include "platform/SceneObject.h"

namespace qb {

template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(SceneObject object) : object_(object) {}
    SceneObject sceneObject() const { return object_; }
    bool assigned() const { return object_.id().assigned(); }
    T& get() const { return object_.get<T>(); }
    T& operator*() const { return get(); }
    T* operator->() const { return &get(); }

private:
    SceneObject object_;
};

} // namespace qb
