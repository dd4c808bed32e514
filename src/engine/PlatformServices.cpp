// The platform declarations the game calls, answered by the running engine.
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/SettingsStore.h"

#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/WebAddress.h"

#include <vector>

namespace qb {
namespace {

// Looked up on every call and never kept, so the functions here follow whichever engine is
// current.
Engine& engine() { return Engine::current(); }

} // namespace

namespace Time {
float scale() { return engine().timeScale(); }
void setScale(float value) { engine().setTimeScale(value); }
float delta() { return engine().delta(); }
float realDelta() { return engine().realDelta(); }
double now() { return engine().now(); }
double realNow() { return engine().realNow(); }
std::uint64_t frame() { return engine().frame(); }
} // namespace Time

const std::string& SceneLoad::scene() const {
    // The function returns a reference, so a handle without state needs an empty string that
    // outlives the call.
    static const std::string kNone;
    return state_ ? state_->scene : kNone;
}

namespace Scenes {
// The name is copied into a string of its own, so the caller's text need not last until the scene
// switches.
void load(std::string_view name) { engine().requestLoad(std::string(name)); }
SceneLoad loadInBackground(std::string_view name) { return engine().requestBackgroundLoad(std::string(name)); }
const std::string& current() { return engine().currentScene(); }
} // namespace Scenes

namespace Application {

// The setting carries its own check, passed as a function, and the words that describe what the
// check expects.
const TextSetting kIdentifier{"app.identifier", "com.quellbrook.game", &WebAddress::isReverseDomain,
                              "a reverse-domain identifier"};

bool internetReachable() { return engine().app().online; }
// Opening means adding the address to the app state and logging it; no browser is started here. A
// refused address is logged as an error and not recorded, and the caller gets no result either
// way.
void openUrl(std::string_view url) {
    if (!WebAddress::isSafe(url)) {
        Log::error("Not opening \"{0}\": only https addresses with a host name and no user name open", std::string(url));
        return;
    }
    engine().app().openedUrls.emplace_back(url);
    Log::info("Opening {0}", std::string(url));
}
std::string identifier() { return Settings::get(kIdentifier); }
// Raises a flag and returns, so the code after a quit() call still runs.
void quit() { engine().app().quitRequested = true; }
bool focused() { return engine().app().focused; }
void setSleepTimeout(int seconds) { engine().app().sleepTimeout = seconds; }

} // namespace Application

namespace Audio {
// Sets a flag in the app state, the same one paused() reads; no sound is touched here.
void setPaused(bool paused) { engine().app().audioPaused = paused; }
bool paused() { return engine().app().audioPaused; }
} // namespace Audio

namespace Prefs {
int getInt(std::string_view key) { return engine().prefs().getInt(key); }
int getInt(std::string_view key, int fallback) { return engine().prefs().getInt(key, fallback); }
void setInt(std::string_view key, int value) { engine().prefs().setInt(key, value); }
// Gathers all the entries first and hands them to the store in a single call, instead of one
// setInt for each.
void setInts(std::initializer_list<Entry> entries) {
    std::vector<PreferenceStore::Entry> pairs;
    for (const Entry& entry : entries) pairs.emplace_back(entry.key, entry.value);
    engine().prefs().setInts(pairs);
}
bool hasKey(std::string_view key) { return engine().prefs().hasKey(key); }
void flush() { engine().prefs().flush(); }
} // namespace Prefs

namespace Settings {
// The type of the setting picks the overload, and with it both the store's reader and the type
// returned.
std::string get(const TextSetting& setting) { return engine().settings().text(setting); }
std::string get(const WordSetting& setting) { return engine().settings().word(setting); }
bool get(const FlagSetting& setting) { return engine().settings().flag(setting); }
double get(const NumberSetting& setting) { return engine().settings().number(setting); }
} // namespace Settings

// A behaviour with no class info attached still gets a printable name.
std::string_view Behaviour::kindName() const { return classInfo_ ? std::string_view(classInfo_->name) : "behaviour"; }

// The operation is passed by name, in a string of its own, because the call comes after the
// caller's view may be gone. The scheduler also receives this behaviour as the target.
void Behaviour::callLater(std::string_view operation, double seconds) {
    engine().scheduler().callLater(*this, std::string(operation), seconds);
}

// The routine is moved, so the scheduler receives it whole and nothing usable stays here.
void Behaviour::startRoutine(Routine routine) { engine().scheduler().start(*this, std::move(routine)); }

} // namespace qb
