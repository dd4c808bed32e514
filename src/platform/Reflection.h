#pragma once
// Each behaviour class names its fields and operations once, in a static `reflect` function.
// That one table serves scene data, button bindings, delayed calls by name and the driver.
//
//   static void reflect(qb::ClassBuilder<GameManager>& c) {
//       c.field("levelNumber", &GameManager::levelNumber);
//       c.operation("OnNextClick", &GameManager::OnNextClick, qb::kCatchAll);
//       c.staticField<&GUIManager::totalLevel>("totalLevel");
//       c.instance(&GameManager::instance);
//   }
//
// An operation's declared policy holds however it is reached: from a button, a delayed call,
// the driver, or another game class through qb::call (platform/Call.h).
//
// Every engine, as it starts, puts the published instances and static fields back to where
// they were when the program started, so no run sees what an earlier one left.
#include "platform/Behaviour.h"
#include "platform/FieldCodec.h"
#include "platform/Instance.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace qb {

// A field of the class, found in a behaviour of it; the engine reads and writes its value
// through the type's description.
struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Behaviour&)> address;
};

struct StaticFieldInfo {
    std::string name;
    const FieldType* type;
    void* variable;
};

struct OperationDef {
    bool catchAll = false;   // a failure ends it silently, keeping the steps already done
    bool isPublic = true;    // private ones are only reached by delayed calls
    // A failure ends it and is written to the log once, as "Class.operation: what"; a direct
    // call from another class goes on after it, as the engine's own calls always do.
    bool logsFailure = false;
};

inline constexpr OperationDef kCatchAll{.catchAll = true};
inline constexpr OperationDef kPrivate{.isPublic = false};
inline constexpr OperationDef kPrivateCatchAll{.catchAll = true, .isPublic = false};

// The policy of the engine's calls into a class: creation, first frame, every frame, trigger
// contacts and focus changes.
struct HookDef {
    bool catchAll = false;   // a failure ends that call silently instead of being logged
};

struct OperationInfo {
    std::string name;
    OperationDef def;
    bool takesInt = false;
    std::function<void(Behaviour&, int)> invoke;
    std::any member;   // the member function itself, so a direct call finds its declaration
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<StaticFieldInfo> statics;
    std::vector<OperationInfo> operations;
    std::function<Behaviour*()> publishedInstance; // empty when the class publishes none
    std::vector<std::function<void()>> staticResets;   // back to the start: instance, static fields
    HookDef hooks;

    const FieldInfo* field(std::string_view name) const;
    const StaticFieldInfo* staticField(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;

    template <class T, class... Args>
    const OperationInfo* operation(void (T::*op)(Args...)) const {
        for (const OperationInfo& info : operations) {
            const auto* member = std::any_cast<void (T::*)(Args...)>(&info.member);
            if (member && *member == op) return &info;
        }
        return nullptr;
    }
};

// The first behaviour of the named class among the object's components, or null.
Behaviour* findBehaviour(SceneObject object, std::string_view className);

// What a static field holds when the program starts, before any engine runs. Static fields are
// numbers, flags or enumerations set from a constant, so this is read after they have it.
template <auto* Variable>
inline const std::remove_cvref_t<decltype(*Variable)> kStartValue = *Variable;

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class V>
    void field(std::string name, V T::*member) {
        info_.fields.push_back(FieldInfo{std::move(name), &kFieldType<V>,
                                         [member](Behaviour& b) -> void* { return &(static_cast<T&>(b).*member); }});
    }

    template <auto* Variable>
    void staticField(std::string name) {
        using V = std::remove_cvref_t<decltype(*Variable)>;
        static_assert(std::is_arithmetic_v<V> || std::is_enum_v<V>, "a static field is a number, a flag or an enumeration");
        info_.statics.push_back(StaticFieldInfo{std::move(name), &kFieldType<V>, Variable});
        info_.staticResets.push_back([] { *Variable = kStartValue<Variable>; });
    }

    void operation(std::string name, void (T::*op)(), OperationDef def = {}) {
        info_.operations.push_back(OperationInfo{std::move(name), def, false,
                                                 [op](Behaviour& b, int) { (static_cast<T&>(b).*op)(); }, op});
    }

    void operation(std::string name, void (T::*op)(int), OperationDef def = {}) {
        info_.operations.push_back(OperationInfo{std::move(name), def, true,
                                                 [op](Behaviour& b, int arg) { (static_cast<T&>(b).*op)(arg); }, op});
    }

    void hooks(HookDef def) { info_.hooks = def; }

    void instance(Instance<T>* published) {
        info_.publishedInstance = [published]() -> Behaviour* { return published->tryGet(); };
        info_.staticResets.push_back([published] { published->clear(); });
    }

private:
    ClassInfo& info_;
};

class ClassRegistry {
public:
    template <class T>
    void add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = std::move(name);
        const ClassInfo* raw = info.get();
        info->create = [raw]() -> std::unique_ptr<Behaviour> {
            auto behaviour = std::make_unique<T>();
            behaviour->classInfo_ = raw;
            return behaviour;
        };
        ClassBuilder<T> builder(*info);
        T::reflect(builder);
        classes_[info->name] = std::move(info);
    }
    const ClassInfo* find(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;
    // Every class's published instance and static fields back to their start.
    void resetStatics() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

} // namespace qb
