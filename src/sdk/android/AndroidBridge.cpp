// The bridge calls: every lookup is checked, and a misstep is a Failure the caller can stop at.
#include "sdk/android/AndroidClasses.h"

#include "platform/Failure.h"

namespace qb::Android {
namespace {

// Shared lookup behind the method, static field and static method tables; `what` only words the
// Failure. The reference points into the class's own table, so it stays good as long as that
// ClassDef does.
template <class Fn>
const Fn& member(const ClassDef::Table<Fn>& table, std::string_view name, const ClassDef& cls, const char* what) {
    auto found = table.find(name);
    if (found == table.end()) throw Failure(cls.name + " has no " + what + " '" + std::string(name) + "'");
    return found->second;
}

std::string describe(const Param& param) { return param.objectClass.empty() ? "String" : std::string(param.objectClass); }

// The order matters: a text or a null object has to drop out before the state is read for its
// class. The class name must match exactly, so an object of a derived class would not fit.
bool fits(const Value& arg, const Param& param) {
    if (param.objectClass.empty()) return arg.isText();
    return arg.isObject() && !arg.object().isNull() && arg.object().state()->cls.name == param.objectClass;
}

} // namespace

const std::string& Value::text() const {
    if (!isText()) throw Failure("expected a String from the Android side");
    return std::get<std::string>(value_);
}

const Object& Value::object() const {
    if (!isObject()) throw Failure("expected an object from the Android side");
    return std::get<Object>(value_);
}

Value Object::call(std::string_view method) const { return call(method, {}); }

Value Object::call(std::string_view method, const std::vector<Value>& args) const {
    if (isNull()) throw Failure("call of '" + std::string(method) + "' on a null object");
    // The null check has to come first because both the table and the call dereference the state.
    // Handlers get the state as mutable, so a call through a const Object can still change what
    // the object holds.
    return member(state_->cls.methods, method, state_->cls, "method")(*state_, args);
}

// Keeps a pointer into the table behind findClass, and once construction succeeds the other
// methods use it unchecked.
Class::Class(std::string_view name) : def_(findClass(name)) {
    if (!def_) throw Failure("no Android class '" + std::string(name) + "'");
}

Object Class::create(const std::vector<Value>& args) const {
    if (!def_->construct) throw Failure(def_->name + " has no public constructor");
    return def_->construct(args);
}

Value Class::staticField(std::string_view field) const { return member(def_->statics, field, *def_, "static field")(); }

Value Class::callStatic(std::string_view method, const std::vector<Value>& args) const {
    return member(def_->staticMethods, method, *def_, "static method")(args);
}

void expectArgs(const std::string& call, const Args& args, std::initializer_list<Param> params) {
    bool match = args.size() == params.size();
    // A differing count leaves `match` false before the loop starts, which keeps the index inside
    // both lists.
    for (std::size_t i = 0; match && i < args.size(); ++i) match = fits(args[i], params.begin()[i]);
    if (match) return;
    // The message is built only on a mismatch: parameters {kIntent, kText} read as
    // "(android.content.Intent, String)".
    std::string takes;
    for (const Param& param : params) takes += (takes.empty() ? "" : ", ") + describe(param);
    throw Failure(call + " takes (" + takes + ")");
}

} // namespace qb::Android
