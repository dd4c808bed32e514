#include "game/field/ToolsTrigger.h"

#include "game/field/PlayerCollision.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/shell/PrefKeys.h"

#include "platform/Animator.h"
#include "platform/Call.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"

namespace {

constexpr float kFillStep = 0.005f;     // 200 patches fill the bar
constexpr int kFullField = 200;
constexpr double kCompleteMenuDelay = 2;
constexpr int kWorkingToolSlots = 4;    // slots 0..3 have a working effect on child 0
constexpr int kNone = -1;

// What a grass patch shows once worked, by level.
struct GrassLook {
    int hide = kNone;
    int show = kNone;
    bool logs = false;   // the "ssss" line after the change
};

GrassLook grassLookFor(int level) {
    switch (level) {
    case 9: case 13: case 24: case 39: case 43: case 54: case 57: case 58: return {.hide = 0, .show = 1};
    case 12: case 27: case 28: case 42: return {.hide = 0, .show = 1, .logs = true};
    case 21: return {.show = 1};
    // Ploughed pasture shows its furrows, so that every worked patch looks worked.
    case 3: case 18: case 33: case 48: return {.show = 0};
    case 36: return {.show = 2};
    case 51: return {.show = 3};
    default: return {};
    }
}

// What the field area sets going while the tool is over it, by level: the levels whose set-up
// switched on the tool of that slot.
struct FieldAreaWork {
    int slot = kNone;
    bool circle = false;   // the tractor circles first
    bool seeds = false;    // then SeedsOn
};

FieldAreaWork fieldAreaWorkFor(int level) {
    switch (level) {
    case 3: case 18: case 33: case 48: return {.slot = 0, .circle = true};
    case 6: case 21: case 36: case 51: return {.slot = 1, .seeds = true};
    case 9: case 24: case 39: case 54: return {.slot = 2};
    case 12: case 27: case 42: case 57: return {.slot = 3};
    default: return {};
    }
}

qb::SceneObject workingEffect(int slot) { return LevelManager::instance->Tools[slot].child(0); }

void holdTractor() { LevelManager::instance->Tractor.get<qb::RigidBody>().isKinematic = true; }

void putFieldBarAway() {
    GameManager& game = GameManager::instance.get();
    game.isFieldBar = false;
    game.FieldBar.setActive(false);
}

} // namespace

void ToolsTrigger::onFirstFrame() {
    levelNumber = qb::Prefs::getInt(PrefKeys::levelNumber);
    qb::Log::info("Field work for level {0}", levelNumber);
    i = 0;
}

void ToolsTrigger::onTriggerStay(qb::SceneObject other) {
    if (other.compareTag("Wheat")) {
        workCrop(other);
    } else if (other.compareTag("Grass")) {
        workGrass(other);
    } else if (other.compareTag("Feild")) {
        workFieldArea();
    }
}

// Whatever leaves, every working effect goes off; the field area switches its own on again.
void ToolsTrigger::onTriggerLeave(qb::SceneObject) {
    for (int slot = 0; slot < kWorkingToolSlots; ++slot) workingEffect(slot).setActive(false);
}

// The collider goes off first, so a patch counts once however long the tool rests on it.
void ToolsTrigger::workCrop(qb::SceneObject patch) {
    patch.get<qb::Collider>().setEnabled(false);
    patch.child(0).setActive(false);
    patch.child(1).setActive(true);
    fieldBarStep();
    if (i > kFullField) cropCompletion();
}

void ToolsTrigger::workGrass(qb::SceneObject patch) {
    patch.get<qb::Collider>().setEnabled(false);
    if (levelNumber == 6) patch.child(0).setActive(true);
    changeGrassLook(patch);
    fieldBarStep();
    if (i == kFullField) grassCompletion();
}

void ToolsTrigger::changeGrassLook(qb::SceneObject patch) const {
    const GrassLook look = grassLookFor(levelNumber);
    if (look.hide != kNone) patch.child(look.hide).setActive(false);
    if (look.show != kNone) patch.child(look.show).setActive(true);
    if (look.logs) qb::Log::info("ssss");
}

void ToolsTrigger::workFieldArea() {
    const FieldAreaWork work = fieldAreaWorkFor(levelNumber);
    if (work.slot == kNone) return;
    if (work.circle) LevelManager::instance->Tractor.get<qb::Animator>().play("circle");
    workingEffect(work.slot).setActive(true);
    if (work.seeds) qb::call(*this, &ToolsTrigger::SeedsOn);
}

// Once the play is complete the bar stays away behind the panels; later patches only count.
void ToolsTrigger::fieldBarStep() {
    GameManager& game = GameManager::instance.get();
    if (!PlayerCollision::instance.exists() || !PlayerCollision::instance->finishClaimed()) {
        game.isFieldBar = true;
        game.FieldBar.setActive(true);
    }
    auto& fill = game.FieldBar.child(0).get<qb::Image>();
    fill.setFill(fill.fill() + kFillStep);
    ++i;
}

// A play completes once: the finish already claimed, later patches only count.
void ToolsTrigger::cropCompletion() {
    if (!PlayerCollision::instance->claimFinish()) return;
    holdTractor();
    PlayerCollision::instance->compsound.setActive(true);
    LevelManager::instance->Controls.setActive(false);
    GameManager::instance->PauseBtn.setActive(false);
    workingEffect(0).setActive(false);
    PlayerCollision::instance->Confetti.setActive(true);
    putFieldBarAway();
    qb::call(GameManager::instance, &GameManager::set_coins);
    callLater("completeMenu", kCompleteMenuDelay);
}

void ToolsTrigger::grassCompletion() {
    if (!PlayerCollision::instance->claimFinish()) return;
    holdTractor();
    PlayerCollision::instance->compsound.setActive(true);
    PlayerCollision::instance->Confetti.setActive(true);
    LevelManager::instance->Controls.setActive(false);
    GameManager::instance->PauseBtn.setActive(false);
    qb::call(GameManager::instance, &GameManager::set_coins);
    putFieldBarAway();
    callLater("completeMenu", kCompleteMenuDelay);
}

void ToolsTrigger::completeMenu() {
    qb::call(PlayerCollision::instance, &PlayerCollision::completeMenu);
}

void ToolsTrigger::SeedsOn() {
    workingEffect(1).setActive(true);
}

void ToolsTrigger::reflect(qb::ClassBuilder<ToolsTrigger>& c) {
    c.field("levelNumber", &ToolsTrigger::levelNumber);
    c.hooks({.catchAll = true});
    c.operation("completeMenu", &ToolsTrigger::completeMenu, qb::kPrivateCatchAll);
    c.operation("SeedsOn", &ToolsTrigger::SeedsOn, qb::kPrivateCatchAll);
}
