#pragma once
// A published instance: the static through which managers reach each other. Reading it while
// nothing is published, or after its object is gone, is a failure.
#include "platform/Failure.h"
#include "platform/SceneObject.h"

namespace qb {

template <class T>
class Instance {
public:
    void publish(T* behaviour) {
        behaviour_ = behaviour;
        owner_ = behaviour ? behaviour->ownerId() : ObjectId{};
    }
    void clear() { publish(nullptr); }
    bool exists() const { return behaviour_ != nullptr && SceneObject(owner_).alive(); }
    explicit operator bool() const { return exists(); }
    T& get() const {
        if (!exists()) throw AbsentInstance("no published instance");
        return *behaviour_;
    }
    T* operator->() const { return &get(); }
    T* tryGet() const { return exists() ? behaviour_ : nullptr; }

private:
    T* behaviour_ = nullptr;
    ObjectId owner_;
};

} // namespace qb
