#pragma once
// The platform classes the bridge stand-in knows, each a table of its constructor, static
// fields, methods and static methods.
#include "platform/AndroidBridge.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace qb::Android {

using Args = std::vector<Value>;

struct ObjectState {
    explicit ObjectState(const ClassDef& cls) : cls(cls) {}
    virtual ~ObjectState() = default;
    const ClassDef& cls;
};

struct ClassDef {
    template <class Fn>
    using Table = std::map<std::string, Fn, std::less<>>;

    std::string name;
    std::function<Object(const Args&)> construct;   // empty: no public constructor
    Table<std::function<Value()>> statics;
    Table<std::function<Value(ObjectState&, const Args&)>> methods;
    Table<std::function<Value(const Args&)>> staticMethods;
};

const ClassDef* findClass(std::string_view name);

// What a parameter takes: a text, or a non-null object of the named class.
struct Param {
    std::string_view objectClass;   // empty: a text
};
inline constexpr Param kText{};

// Checks a call's arguments against its parameters; a Failure names the call and what it takes.
void expectArgs(const std::string& call, const Args& args, std::initializer_list<Param> params);

} // namespace qb::Android
