#pragma once
// The bridge to the Android platform classes: classes by name, objects, static fields and calls.
// Every misstep (a class, field or method the platform lacks, wrong arguments, a call on a null
// object) is a Failure. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qb::Android {

// The engine's player class on the Android side; its static "currentActivity" is the running
// activity.
inline constexpr std::string_view kPlayerClass = "com.quellbrook.engine.GamePlayer";

struct ObjectState;   // held by the bridge
struct ClassDef;
class Value;

// An object on the Android side, or null.
class Object {
public:
    Object() = default;
    explicit Object(std::shared_ptr<ObjectState> state) : state_(std::move(state)) {}
    bool isNull() const { return state_ == nullptr; }
    // Two overloads rather than a default argument: Value is not complete here yet.
    Value call(std::string_view method) const;
    Value call(std::string_view method, const std::vector<Value>& args) const;
    const std::shared_ptr<ObjectState>& state() const { return state_; }

private:
    std::shared_ptr<ObjectState> state_;
};

// What goes into and comes out of a call: a text, an object, or nothing (a void method).
class Value {
public:
    Value() = default;
    Value(std::string text) : value_(std::move(text)) {}
    Value(const char* text) : value_(std::string(text)) {}
    Value(Object object) : value_(std::move(object)) {}

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isObject() const { return std::holds_alternative<Object>(value_); }
    const std::string& text() const;   // Failure when it holds no text
    const Object& object() const;      // Failure when it holds no object

private:
    std::variant<std::monostate, std::string, Object> value_;
};

class Class {
public:
    explicit Class(std::string_view name);   // Failure for a class the platform lacks
    Object create(const std::vector<Value>& args = {}) const;
    Value staticField(std::string_view field) const;
    Value callStatic(std::string_view method, const std::vector<Value>& args = {}) const;

private:
    const ClassDef* def_;
};

} // namespace qb::Android
