/*
 * Runs the game one frame at a time: clocks, listeners, physics steps, behaviour hooks, scheduled
 * calls and routines, then destruction and any scene switch. Destroying an object or requesting a
 * scene only records the wish, so code running earlier in the frame keeps its objects until the
 * end. Behaviours pass through onCreate, then onFirstFrame, then onEveryFrame, tracked by the
 * flags created_ and started_. Hooks and button operations run inside a guard that logs
 * exceptions, so one failing behaviour does not stop the rest.
 */
#include "engine/Engine.h"

#include "engine/PreferenceStore.h"
#include "engine/SceneLibrary.h"
#include "engine/SettingsStore.h"

#include "platform/ActiveFollower.h"
#include "platform/AudioSource.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace qb {
namespace {

Engine* runningEngine = nullptr;

// More steps than this in one frame are dropped, so a long stall cannot snowball.
constexpr int kMaxPhysicsStepsPerFrame = 8;

} // namespace

Engine::Engine(const ClassRegistry& classes, EngineOptions options)
    : classes_(classes), options_(std::move(options)), log_(options_.echoLog), scheduler_(*this), ui_(world_) {
    assert(runningEngine == nullptr && "one engine at a time");
    // Set before the stores are built, so current() already works for whatever their construction
    // runs.
    runningEngine = this;
    classes_.resetStatics();
    auto settingsFile = options_.settingsFile.empty() ? options_.dataDir / "settings.json" : options_.settingsFile;
    settings_ = std::make_unique<SettingsStore>(settingsFile, log_);
    prefs_ = std::make_unique<PreferenceStore>(
        options_.userDir / "prefs.db", [this](LogLevel level, const std::string& text) { log_.write(level, text); },
        options_.prefs);
    scenes_ = std::make_unique<SceneLibrary>(options_.dataDir, classes_);
}

Engine::~Engine() {
    // Routines and objects go before the services they might touch.
    for (ObjectId root : std::vector<ObjectId>(world_.roots())) world_.markDestroyed(root);
    world_.destroyPending();
    scheduler_.dropDead();
    while (!parts_.empty()) {
        // Out of the list first: a part may look for the ones it stands on as it goes.
        Part last = std::move(parts_.back());
        parts_.pop_back();
    }
    // Cleared last, so that destructors run by the steps above can still reach the engine through
    // current().
    runningEngine = nullptr;
}

Engine& Engine::current() {
    assert(runningEngine != nullptr && "no engine is running");
    return *runningEngine;
}

bool Engine::running() { return runningEngine != nullptr; }

void Engine::setTimeScale(float scale) {
    // Zero, negative and non-finite scales all end as 0, which stops scaled time while real time
    // and the every-frame hooks go on.
    timeScale_ = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

void Engine::runFrame(double realSeconds) {
    // A bad duration counts as an empty frame, so neither clock can run backwards or turn into
    // NaN.
    if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
    ++frame_;
    realDelta_ = static_cast<float>(realSeconds);
    // With a scale of 0.5, a frame of 0.02 real seconds adds 0.01 to now_ and 0.02 to realNow_.
    const double scaled = realSeconds * timeScale_;
    delta_ = static_cast<float>(scaled);
    realNow_ += realSeconds;
    now_ += scaled;

    // Copy: a listener may remove itself.
    for (FrameListener* listener : std::vector<FrameListener*>(frameListeners_)) {
        // A listener called earlier in this loop may have removed this one, whose pointer may then
        // no longer be valid.
        if (std::find(frameListeners_.begin(), frameListeners_.end(), listener) != frameListeners_.end()) {
            guarded("frame listener", [&] { listener->onFrameStart(); });
        }
    }

    physicsDebt_ += scaled;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the summed debt a hair short of a
    // full step. Any remainder carries over to the next frame.
    while (physicsDebt_ + 1e-9 >= Time::kPhysicsStep) {
        physicsDebt_ -= Time::kPhysicsStep;
        // The ninth pass runs no step and clears the debt, so at most eight steps run and the rest
        // of the stall is forgotten.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            physicsDebt_ = 0;
            break;
        }
        if (physics_) physics_->step(Time::kPhysicsStep);
    }

    runFirstFrames();
    runEveryFrame();
    scheduler_.runDueCalls();
    scheduler_.runDueRoutines();
    scheduler_.runEndOfFrame();
    runDestruction();
    runSceneSwitch();
}

void Engine::addFrameListener(FrameListener* listener) { frameListeners_.push_back(listener); }

void Engine::removeFrameListener(FrameListener* listener) {
    std::erase(frameListeners_, listener);
}

// Listed in active_, so its object is active in the hierarchy.
bool Engine::callable(const Behaviour& behaviour) { return behaviour.created_ && behaviour.enabled(); }

void Engine::runFirstFrames() {
    active_.walk([this](Behaviour& behaviour) {
        if (!callable(behaviour) || behaviour.started_) return;
        // Set before the hook, so a hook that throws is not tried again next frame.
        behaviour.started_ = true;
        runHook(behaviour, [&] { behaviour.onFirstFrame(); });
    });
}

void Engine::runEveryFrame() {
    active_.walk([this](Behaviour& behaviour) {
        // A behaviour created after this frame's first-frame pass is skipped here, so onFirstFrame
        // always comes before its first onEveryFrame.
        if (!callable(behaviour) || !behaviour.started_) return;
        runHook(behaviour, [&] { behaviour.onEveryFrame(); });
    });
}

void Engine::runDestruction() {
    if (!world_.hasPendingDestruction()) return;
    world_.destroyPending();
    scheduler_.dropDead();
}

void Engine::runSceneSwitch() {
    if (!pendingLoad_) return;
    // Only background loads carry a state. With framesLeft at 3, two frame ends count down to 2
    // and 1, and the third reaches 0 and loads.
    if (pendingLoad_->state && --pendingLoad_->state->framesLeft > 0) return;
    // Taken out before the scene is built, so a load requested by a new object's onCreate is kept
    // and waits for the next frame's end.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    replaceScene(load.scene);
    // What the new scene's creation steps destroyed goes now: it is still this frame's end.
    runDestruction();
    // Also set when the scene failed to load, because replaceScene logs the error and returns
    // normally.
    if (load.state) load.state->done = true;
}

void Engine::replaceScene(const std::string& name) {
    std::vector<ObjectId> built;
    try {
        // The new scene is built while the old one still stands, so a failure here leaves the old
        // objects and currentScene_ as they were.
        built = scenes_->instantiate(*this, name);
    } catch (const std::exception& e) {
        log_.write(LogLevel::Error, formatPlaceholders("Scene \"{0}\" was not loaded: {1}", {name, e.what()}));
        return;
    }
    std::vector<ObjectId> old;
    for (ObjectId root : world_.roots()) {
        // The roots now include the new scene's own, which must be left out along with the objects
        // marked as kept.
        if (!world_.get(root).kept && std::find(built.begin(), built.end(), root) == built.end()) old.push_back(root);
    }
    world_.destroyNow(old);
    scheduler_.dropDead();
    currentScene_ = name;
    for (ObjectId root : built) {
        // The onCreate of an earlier root may have destroyed this one. Creation comes last so that
        // those hooks see the old scene gone and the new name in place.
        if (world_.alive(root)) createBehaviours(root);
    }
}

// There is one pending slot, so a later request of either kind replaces an earlier one that has
// not run yet.
void Engine::requestLoad(std::string name) { pendingLoad_ = PendingLoad{std::move(name), nullptr}; }

SceneLoad Engine::requestBackgroundLoad(std::string name) {
    auto state = std::make_shared<SceneLoad::State>();
    state->scene = name;
    state->framesLeft = std::max(1, options_.backgroundLoadFrames);
    pendingLoad_ = PendingLoad{std::move(name), state};
    return SceneLoad(state);
}

void Engine::loadFirstScene() {
    const auto& order = scenes_->buildOrder();
    if (order.empty()) {
        log_.write(LogLevel::Error, "The build lists no scenes");
        return;
    }
    // Nothing is built yet: the scene appears at the end of the next runFrame.
    requestLoad(order.front());
}

Component& Engine::attach(ObjectId id, std::unique_ptr<Component> component) {
    Component& attached = world_.attach(id, std::move(component));
    // Followers are listed only here, so a component given straight to world_ would be missing
    // from followers_.
    if (dynamic_cast<ActiveFollower*>(&attached)) followers_.push_back(id);
    return attached;
}

Behaviour& Engine::addBehaviour(ObjectId id, std::string_view className) {
    const ClassInfo* info = classes_.find(className);
    if (!info) throw Failure("unknown behaviour class '" + std::string(className) + "'");
    world_.get(id);
    // onCreate is not run here; the behaviour stays uncreated until createBehaviours walks its
    // object. The cast relies on each registered class creating a Behaviour.
    return static_cast<Behaviour&>(attach(id, info->create()));
}

void Engine::setActive(ObjectId id, bool active) {
    if (!world_.setActiveSelf(id, active)) return;
    // Under an inactive parent nothing is created yet; activating the parent later walks down to
    // this object.
    if (active && world_.activeInHierarchy(id)) createBehaviours(id);
    updateFollowers(id);
}

void Engine::destroy(ObjectId id) { world_.markDestroyed(id); }

void Engine::createBehaviours(ObjectId root) {
    if (!world_.activeInHierarchy(root)) return;
    // Gathered first and run afterwards, because onCreate may add objects or components and so
    // disturb the walk. Marked sounds and particles start during the walk, ahead of the onCreate
    // hooks gathered by it.
    std::vector<Behaviour*> fresh;
    world_.walk(root, [&](ObjectId id) {
        if (!world_.activeInHierarchy(id)) return;
        for (const auto& component : world_.get(id).components) {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            if (behaviour && !behaviour->created_) fresh.push_back(behaviour);
            // Sources marked so start as their object comes alive, as background music does.
            if (auto* audio = dynamic_cast<AudioSource*>(component.get()); audio && audio->playOnCreate && !audio->playing()) {
                playback_.setCreating(true);
                audio->play();
                playback_.setCreating(false);
            }
            // A celebration or a tool's working effect plays each time it is shown.
            if (auto* particles = dynamic_cast<ParticleSystem*>(component.get()); particles && particles->playOnCreate) particles->play();
        }
    });
    for (Behaviour* behaviour : fresh) {
        ObjectId owner = behaviour->ownerId();
        // An earlier creation step may have destroyed or deactivated it.
        if (!world_.alive(owner) || behaviour->created_ || !world_.activeInHierarchy(owner)) continue;
        // Set before the hook, so that an onCreate that reactivates its own object does not get
        // called a second time.
        behaviour->created_ = true;
        runHook(*behaviour, [&] { behaviour->onCreate(); });
    }
}

void Engine::forEachBehaviour(ObjectId id, const std::function<void(Behaviour&)>& visit) {
    // Pointers are collected first because a visit may add components to the list being read; the
    // alive check stops the visits once the object is gone.
    std::vector<Behaviour*> found;
    for (const auto& component : world_.get(id).components) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) found.push_back(behaviour);
    }
    for (Behaviour* behaviour : found) {
        if (world_.alive(id)) visit(*behaviour);
    }
}

void Engine::invoke(Behaviour& target, const OperationInfo& operation, int argument) {
    std::string where = target.classInfo().name + "." + operation.name;
    guarded(where, [&] { catchAllIf(operation.def.catchAll, [&] { operation.invoke(target, argument); }); });
}

void Engine::runHook(Behaviour& behaviour, const std::function<void()>& hook) {
    guarded(behaviour.classInfo().name, [&] { catchAllIf(behaviour.classInfo().hooks.catchAll, hook); });
}

void Engine::guarded(std::string_view where, const std::function<void()>& call) {
    // Only std::exception and types derived from it are caught and logged; anything else thrown
    // goes on to the caller.
    try {
        call();
    } catch (const std::exception& e) {
        log_.write(LogLevel::Error, formatPlaceholders("{0}: {1}", {std::string(where), e.what()}));
    }
}

bool Engine::canTouch(ObjectId id) {
    if (!world_.alive(id) || !world_.activeInHierarchy(id)) return false;
    for (const auto& component : world_.get(id).components) {
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->enabled()) return true;
    }
    return false;
}

bool Engine::deliverTrigger(TriggerKind kind, ObjectId a, ObjectId b) {
    // Both sides need an active object with an enabled collider, or neither is told. True means
    // the pair could touch, even if no behaviour handled it.
    if (!canTouch(a) || !canTouch(b)) return false;
    auto deliver = [&](ObjectId self, ObjectId other) {
        if (!world_.alive(self) || !world_.activeInHierarchy(self)) return;
        forEachBehaviour(self, [&](Behaviour& behaviour) {
            // Checked again for each behaviour, since the one before may have deactivated the
            // object or disabled its neighbour. started_ is not required, so a trigger can arrive
            // before onFirstFrame.
            if (!behaviour.created_ || !behaviour.enabled() || !world_.activeInHierarchy(self)) return;
            runHook(behaviour, [&] {
                switch (kind) {
                case TriggerKind::Enter: behaviour.onTriggerEnter(SceneObject(other)); break;
                case TriggerKind::Stay: behaviour.onTriggerStay(SceneObject(other)); break;
                case TriggerKind::Leave: behaviour.onTriggerLeave(SceneObject(other)); break;
                }
            });
        });
    };
    deliver(a, b);
    deliver(b, a);
    return true;
}

void Engine::setFocus(bool focused) {
    // Stored before the hooks run, so a hook that reads the focus state sees the new value.
    app_.focused = focused;
    active_.walk([&](Behaviour& behaviour) {
        if (callable(behaviour)) runHook(behaviour, [&] { behaviour.onFocusChange(focused); });
    });
}

} // namespace qb

namespace qb {

void Engine::press(ObjectId id) {
    auto* button = SceneObject(id).tryGet<Button>();
    if (!button) throw Failure("'" + world_.get(id).name + "' has no button");
    // Copy: an operation may change or destroy the button.
    std::vector<Binding> bindings = button->onClick;
    for (const Binding& binding : bindings) {
        // A binding that cannot be resolved is logged and skipped, and the remaining ones still
        // run.
        if (!binding.target.alive()) {
            log_.write(LogLevel::Error, formatPlaceholders("Button '{0}' is bound to an object that is gone", {world_.get(id).name}));
            continue;
        }
        Behaviour* target = findBehaviour(binding.target, binding.className);
        const OperationInfo* op = target ? target->classInfo().operation(binding.operation) : nullptr;
        if (!op) {
            log_.write(LogLevel::Error, formatPlaceholders("Button '{0}': no {1}.{2} on '{3}'",
                                                           {world_.alive(id) ? world_.get(id).name : std::string("?"),
                                                            binding.className, binding.operation, binding.target.name()}));
            continue;
        }
        // A binding without an argument passes 0.
        invoke(*target, *op, binding.argument.value_or(0));
    }
}

bool Engine::click(Vec2 point) {
    auto reached = ui_.hit(point);
    if (!reached) return false;
    press(*reached);
    // True means something was hit, even if none of its bindings could be run.
    return true;
}

} // namespace qb
