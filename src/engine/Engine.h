#pragma once
// The engine: owns the scene objects, the clocks, the frame loop and the services the game
// reaches through the platform declarations. One engine runs at a time (Engine::current()),
// and everything a run keeps lives in it: a new engine starts from nothing the last one left.
#include "engine/ActiveBehaviours.h"
#include "engine/AppState.h"
#include "engine/LogBuffer.h"
#include "engine/PlaybackQueue.h"
#include "engine/PreferenceStore.h"
#include "engine/Scheduler.h"
#include "engine/UiSystem.h"
#include "engine/World.h"

#include "platform/Behaviour.h"
#include "platform/Reflection.h"
#include "platform/Scenes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace qb {

class SettingsStore;
class SceneLibrary;

// Moves bodies and reports trigger contacts; the engine calls it once per fixed step.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void step(double seconds) = 0;
};

// Something outside the scenes that takes part in every frame: the SDK stand-ins deliver their
// events here, so the game receives them on the main thread and never inside the call that
// caused them.
class FrameListener {
public:
    virtual ~FrameListener() = default;
    virtual void onFrameStart() = 0;
};

enum class TriggerKind { Enter, Stay, Leave };

struct EngineOptions {
    std::filesystem::path dataDir;       // scenes, settings and models
    std::filesystem::path settingsFile;  // empty: dataDir/settings.json
    std::filesystem::path userDir;       // the player's data folder (preference store)
    bool echoLog = true;                 // also write log lines to stderr
    int backgroundLoadFrames = 3;        // frames a background scene load takes
    PreferenceStoreOptions prefs;        // tests: faults and commit sizes; the web page: where writes run
};

class Engine {
public:
    Engine(const ClassRegistry& classes, EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool running();

    World& world() { return world_; }
    const ClassRegistry& classes() const { return classes_; }
    Scheduler& scheduler() { return scheduler_; }
    LogBuffer& log() { return log_; }
    PreferenceStore& prefs() { return *prefs_; }
    SettingsStore& settings() { return *settings_; }
    SceneLibrary& scenes() { return *scenes_; }
    AppState& app() { return app_; }
    // Sounds and bursts that started, for the window.
    PlaybackQueue& playback() { return playback_; }
    const EngineOptions& options() const { return options_; }

    // What lives as long as this engine beside its own systems, one of each type: the SDK
    // stand-ins, the physics world, the vehicle package, the player's input. The first call
    // makes it (with T(Engine&) when T takes the engine); parts go after the scene objects, in
    // the reverse order they came.
    template <class T>
    T& part();
    // The part of type T, or null when none was made.
    template <class T>
    T* findPart() const;

    // One frame, in this order: clocks; frame listeners; fixed physics steps with their trigger events; first
    // frames; every-frame calls; due delayed calls; due routines; end-of-frame routines;
    // destruction; scene switch.
    void runFrame(double realSeconds);

    // Clocks.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    float delta() const { return delta_; }
    float realDelta() const { return realDelta_; }
    double now() const { return now_; }
    double realNow() const { return realNow_; }
    std::uint64_t frame() const { return frame_; }

    // Scenes.
    void requestLoad(std::string name);
    SceneLoad requestBackgroundLoad(std::string name);
    bool loading() const { return pendingLoad_.has_value(); }
    const std::string& currentScene() const { return currentScene_; }
    void loadFirstScene();

    // Objects and behaviours.
    Component& attach(ObjectId id, std::unique_ptr<Component> component);
    Behaviour& addBehaviour(ObjectId id, std::string_view className);  // Failure for an unknown class
    void setActive(ObjectId id, bool active);
    void destroy(ObjectId id);
    // Runs the creation step of every not yet created behaviour active below `root`.
    void createBehaviours(ObjectId root);
    void forEachBehaviour(ObjectId id, const std::function<void(Behaviour&)>& visit);

    // Calls.
    void invoke(Behaviour& target, const OperationInfo& operation, int argument = 0);
    // Runs an engine-originated call; a failure is written to the log and the frame goes on.
    void guarded(std::string_view where, const std::function<void()>& call);
    // The engine's calls into a behaviour, under the hook policy its class declares.
    void runHook(Behaviour& behaviour, const std::function<void()>& hook);
    bool deliverTrigger(TriggerKind kind, ObjectId a, ObjectId b);
    bool canTouch(ObjectId id);
    void setFocus(bool focused);

    void setPhysics(PhysicsSystem* physics) { physics_ = physics; }
    // Listeners are called in the order added; a listener must be removed before it dies.
    void addFrameListener(FrameListener* listener);
    void removeFrameListener(FrameListener* listener);

    // User interface.
    UiSystem& ui() { return ui_; }
    // Runs the operations bound to a button, in order, as a click does.
    void press(ObjectId button);
    // A click at a point of the reference canvas; false when it reached no button.
    bool click(Vec2 point);

private:
    struct Part {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> object;
    };
    struct PendingLoad {
        std::string scene;
        std::shared_ptr<SceneLoad::State> state;   // null for a single load
    };
    static bool callable(const Behaviour& behaviour);
    void runFirstFrames();
    void runEveryFrame();
    void runDestruction();
    void runSceneSwitch();
    void replaceScene(const std::string& name);
    // Brings the followers of `source` (ActiveFollower) to its new active switch.
    void updateFollowers(ObjectId source);

    const ClassRegistry& classes_;
    EngineOptions options_;
    LogBuffer log_;
    World world_;
    ActiveBehaviours active_{world_};
    Scheduler scheduler_;
    UiSystem ui_;
    AppState app_;
    PlaybackQueue playback_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<SceneLibrary> scenes_;
    PhysicsSystem* physics_ = nullptr;
    std::vector<FrameListener*> frameListeners_;

    std::vector<ObjectId> followers_;   // objects carrying an ActiveFollower
    float timeScale_ = 1;
    float delta_ = 0;
    float realDelta_ = 0;
    double now_ = 0;
    double realNow_ = 0;
    double physicsDebt_ = 0;
    std::uint64_t frame_ = 0;
    std::string currentScene_;
    std::optional<PendingLoad> pendingLoad_;
    std::vector<Part> parts_;
};

template <class T>
T* Engine::findPart() const {
    for (const Part& part : parts_) {
        if (part.type == typeid(T)) return static_cast<T*>(part.object.get());
    }
    return nullptr;
}

template <class T>
T& Engine::part() {
    if (T* found = findPart<T>()) return *found;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        made = std::make_unique<T>(*this);   // may make the parts it stands on first
    } else {
        made = std::make_unique<T>();
    }
    T& kept = *made;
    parts_.push_back(Part{typeid(T), {made.release(), [](void* object) { delete static_cast<T*>(object); }}});
    return kept;
}

} // namespace qb
