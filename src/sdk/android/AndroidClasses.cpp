// Just the platform classes the share intent needs: the intent, the engine's player class and
// the activity it names.
#include "sdk/android/AndroidClasses.h"
#include "sdk/android/AndroidStandIn.h"

#include "engine/Engine.h"

#include <memory>

namespace qb {

AndroidStandIn& androidStandIn() { return Engine::current().part<AndroidStandIn>(); }
AndroidControls& androidControls() { return androidStandIn(); }

namespace Android {
namespace {

constexpr std::string_view kIntentClass = "android.content.Intent";
constexpr std::string_view kActivityClass = "android.app.Activity";
constexpr Param kIntent{kIntentClass};

constexpr std::string_view kActionChooser = "android.intent.action.CHOOSER";
constexpr std::string_view kExtraTitle = "android.intent.extra.TITLE";

struct IntentState : ObjectState {
    using ObjectState::ObjectState;
    std::string action;
    std::string type;
    IntentExtras extras;
    // Shared with the caller's object, not copied: an extra put on that intent after createChooser
    // still shows when the chooser is started. Null marks a plain intent.
    std::shared_ptr<const IntentState> chosen;   // a chooser's intent to find a target for
};

// Methods run only on objects of their own class, and expectArgs checked intent arguments.
IntentState& asIntent(ObjectState& state) { return static_cast<IntentState&>(state); }
// The cast is unchecked, so expectArgs must have matched the value against kIntent first.
std::shared_ptr<const IntentState> asIntent(const Value& value) {
    return std::static_pointer_cast<const IntentState>(value.object().state());
}

std::shared_ptr<IntentState> newIntent() { return std::make_shared<IntentState>(*findClass(kIntentClass)); }

// A known key keeps its place and gets the new value, so keys stay unique and in the order they
// were first put.
void putExtra(IntentState& intent, std::string key, std::string value) {
    for (auto& [known, held] : intent.extras) {
        if (known == key) {
            held = std::move(value);
            return;
        }
    }
    intent.extras.emplace_back(std::move(key), std::move(value));
}


// A chooser is reported as the intent it wraps, with its own title beside it: a SEND intent in a
// chooser titled "Share" gives action "android.intent.action.SEND" and chooserTitle "Share". A
// plain intent leaves chooserTitle unset, which tells it from a chooser with an empty title. Only
// one level is unwrapped.
StartedIntent describeStart(const IntentState& intent) {
    const IntentState& shown = intent.chosen ? *intent.chosen : intent;
    StartedIntent started{shown.action, shown.type, shown.extras, std::nullopt};
    if (intent.chosen) started.chooserTitle = findExtra(intent.extras, kExtraTitle).value_or("");
    return started;
}

// The lambda keeps just the view, so the text must outlive the class table; the string literals
// passed here do.
std::function<Value()> constant(std::string_view text) {
    return [text] { return Value(std::string(text)); };
}

ClassDef intentClass() {
    ClassDef c;
    c.name = kIntentClass;
    c.construct = [](const Args& args) {
        expectArgs("Intent()", args, {});
        return Object(newIntent());
    };
    c.statics = {
        {"ACTION_SEND", constant("android.intent.action.SEND")},
        {"EXTRA_SUBJECT", constant("android.intent.extra.SUBJECT")},
        {"EXTRA_TITLE", constant(kExtraTitle)},
        {"EXTRA_TEXT", constant(kExtraText)},
    };
    c.methods = {
        {"setAction", [](ObjectState& self, const Args& args) {
             expectArgs("Intent.setAction", args, {kText});
             asIntent(self).action = args[0].text();
             return Value();
         }},
        {"setType", [](ObjectState& self, const Args& args) {
             expectArgs("Intent.setType", args, {kText});
             asIntent(self).type = args[0].text();
             return Value();
         }},
        {"putExtra", [](ObjectState& self, const Args& args) {
             expectArgs("Intent.putExtra", args, {kText, kText});
             putExtra(asIntent(self), args[0].text(), args[1].text());
             return Value();
         }},
    };
    c.staticMethods = {
        {"createChooser", [](const Args& args) {
             expectArgs("Intent.createChooser", args, {kIntent, kText});
             auto chooser = newIntent();
             // The title goes on the chooser and not on the wrapped intent, whose own extras stay
             // as the caller set them.
             chooser->action = kActionChooser;
             putExtra(*chooser, std::string(kExtraTitle), args[1].text());
             chooser->chosen = asIntent(args[0]);
             return Value(Object(chooser));
         }},
    };
    return c;
}

// With `construct` left empty, Class::create throws for this class; callers can only read its
// static field.
ClassDef playerClass() {
    ClassDef c;
    c.name = kPlayerClass;
    c.statics = {
        {"currentActivity", [] {
             // Asked again at each read of the field, so switching the activity off takes effect
             // on the next read. Each read with a running activity makes a new object.
             if (!androidStandIn().activityRunning()) return Value(Object());
             return Value(Object(std::make_shared<ObjectState>(*findClass(kActivityClass))));
         }},
    };
    return c;
}

ClassDef activityClass() {
    ClassDef c;
    c.name = kActivityClass;
    c.methods = {
        {"startActivity", [](ObjectState&, const Args& args) {
             expectArgs("Activity.startActivity", args, {kIntent});
             // The intent is described at the moment of the start, following its chooser link then
             // and not when the chooser was made.
             androidStandIn().recordStart(describeStart(*asIntent(args[0])));
             return Value();
         }},
    };
    return c;
}

} // namespace

const ClassDef* findClass(std::string_view name) {
    // Built once, on the first call, and never changed afterwards. Class and ObjectState hold on
    // to entries by pointer or reference, so entries must not be moved or erased. The builders
    // must not call findClass themselves while the table is being made; their lambdas may, since
    // they run later.
    static const auto classes = [] {
        std::map<std::string, ClassDef, std::less<>> table;
        for (ClassDef c : {intentClass(), playerClass(), activityClass()}) table.emplace(c.name, std::move(c));
        return table;
    }();
    auto found = classes.find(name);
    return found == classes.end() ? nullptr : &found->second;
}

} // namespace Android
} // namespace qb
