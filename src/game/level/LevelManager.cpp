/*
 * Builds the playable level from two stored numbers, the level and the chosen tractor. onCreate
 * reads them, switches on the level object, poses the tractor and decides between driving and
 * walking; the first frame then adds crop, tool and camera from a table of 15 positions shared by
 * four groups. Those later steps read levelNumber, so onCreate has to come first. StopTractor
 * freezes the tractor shortly after the start and PlayGame releases it, with waitingForGas_
 * telling onEveryFrame that a first driving input is still awaited.
 */
#include "game/level/LevelManager.h"

#include "game/level/GameManager.h"
#include "game/level/timecontrol.h"
#include "game/shell/PrefKeys.h"
#include "game/services/ANALYTICS.h"

#include "platform/Animator.h"
#include "platform/Call.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Vehicle.h"
#include "platform/VehicleInput.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// 15 times 4 gives levels 1 to 60, the same range GUIManager allows with kFirstLevel and
// kLastLevel, so the two have to change together.
constexpr int kLevelsPerGroup = 15;
constexpr int kGroups = 4;   // wheat, cotton, flower, sugar
constexpr int kNoTool = -1;
constexpr float kFieldCameraDistance = 20;
constexpr double kStopTractorDelay = 0.4;
// Level 1 and position 13 of each group: 28 is 15 + 13, 43 is 30 + 13, 58 is 45 + 13.
constexpr int kOnFootLevels[] = {1, 13, 28, 43, 58};

enum class CameraSetting { Unchanged, Distance20, AutoFocus };

// What a position within a crop group sets up. The masks name the groups (bit 0 wheat .. bit 3
// sugar) where the tool and the crop child apply; the flower group differs in places.
struct Position {
    int toolSlot;
    std::uint8_t toolGroups;
    bool toolChild0;
    CameraSetting camera;
    std::uint8_t cropGroups;
};

constexpr std::uint8_t kAll = 0b1111;
constexpr std::uint8_t kNone = 0b0000;
constexpr std::uint8_t kFlower = 0b0100;
constexpr std::uint8_t kAllButFlower = 0b1011;
constexpr std::uint8_t kWheatAndFlower = 0b0101;

// Level 28 gives (28 - 1) % 15 = 12, the row marked 13, and 27 / 15 = 1, cotton. Its tool mask
// 0b0101 has bit 1 clear, so no tool appears, while kAll switches on crop child 1.
constexpr Position kPositions[kLevelsPerGroup] = {
    {kNoTool, kNone, false, CameraSetting::Unchanged, kNone},            // 1
    {0, kAll, false, CameraSetting::Distance20, kNone},                  // 2
    {0, kAll, false, CameraSetting::Distance20, kNone},                  // 3
    {kNoTool, kNone, false, CameraSetting::Unchanged, kNone},            // 4
    {1, kAll, false, CameraSetting::Distance20, kNone},                  // 5
    {1, kAll, false, CameraSetting::Distance20, kFlower},                // 6
    {kNoTool, kNone, false, CameraSetting::Unchanged, kNone},            // 7
    {2, kAll, false, CameraSetting::Distance20, kAll},                   // 8
    {2, kAll, false, CameraSetting::Distance20, kAll},                   // 9
    {kNoTool, kNone, false, CameraSetting::Unchanged, kNone},            // 10
    {3, kAll, false, CameraSetting::Distance20, kAllButFlower},          // 11
    {3, kAll, false, CameraSetting::Distance20, kAllButFlower},          // 12
    {4, kWheatAndFlower, false, CameraSetting::Unchanged, kAll},         // 13, on foot
    {4, kAll, false, CameraSetting::AutoFocus, kAllButFlower},           // 14
    {4, kAll, true, CameraSetting::AutoFocus, kAllButFlower},            // 15
};

// Has to be asked before the helpers below: level 0 would give (0 - 1) % 15 = -1, an index in
// front of the table.
bool inLevelTable(int level) { return level >= 1 && level <= kLevelsPerGroup * kGroups; }
int groupOf(int level) { return (level - 1) / kLevelsPerGroup; }
const Position& positionOf(int level) { return kPositions[(level - 1) % kLevelsPerGroup]; }
bool appliesIn(std::uint8_t groups, int level) { return (groups >> groupOf(level)) & 1; }

} // namespace

bool LevelManager::playedOnFoot(int level) {
    return std::ranges::find(kOnFootLevels, level) != std::end(kOnFootLevels);
}

void LevelManager::onCreate() {
    instance.publish(this);
    const int n = qb::Prefs::getInt(PrefKeys::levelNumber);
    const int c = qb::Prefs::getInt(PrefKeys::CurrentPlayer);
    levelNumber = n;
    // For level 1 the level object and the tractor's pose stay as the scene has them, and a stored
    // 0 never reaches index -1.
    if (n > 1) levels[n - 1].setActive(true);
    player = players[c];
    if (n > 1) {
        Tractor.setPosition(startPos[n - 1].position());
        Tractor.setEulerAngles(startPos[n - 1].eulerAngles());
    }
    // Found by the name registered in reflect, so the two spellings have to match.
    callLater("StopTractor", kStopTractorDelay);
    // On foot, player and tractor both stay hidden until TractorOn; StopTractor is still due
    // meanwhile, on the hidden tractor.
    const bool shown = !playedOnFoot(n);
    player.setActive(shown);
    Tractor.setActive(shown);
    if (n == 1) {
        GasBtn.get<qb::LegacyAnimation>().play("GasPopup");
        for (qb::SceneObject asset : Assets) asset.setActive(false);
        farmerControlPlayer.setActive(true);
    }
    if (!shown) parkForTheWalk(FarmerControlPlayers[c], startPos[n - 1]);
    if (ANALYTICS::instance.exists()) qb::call(ANALYTICS::instance, &ANALYTICS::levelStartAnalytics);
}

// The chosen tractor waits where the farmer walks to, which is where the drivable one appears.
void LevelManager::parkForTheWalk(qb::SceneObject parked, qb::SceneObject start) {
    parked.setPosition(start.position());
    parked.setEulerAngles(start.eulerAngles());
    parked.setActive(true);
}

void LevelManager::onFirstFrame() {
    qb::call(*this, &LevelManager::SelectCrop);
    selectToolAndCamera();
}

void LevelManager::SelectCrop() {
    const int n = levelNumber;
    // The range test stands first because positionOf has no bounds check of its own. Level 36 (row
    // 6, flower) shows a crop here, level 6 (row 6, wheat) does not.
    if (!inLevelTable(n) || !appliesIn(positionOf(n).cropGroups, n)) return;
    levels[n - 1].child(groupOf(n)).setActive(true);
}

void LevelManager::selectToolAndCamera() {
    const int n = levelNumber;
    if (!inLevelTable(n)) return;
    const Position& position = positionOf(n);
    // At position 13 the tool of slot 4 appears in levels 13 and 43 only, as the mask leaves out
    // cotton and sugar.
    if (position.toolSlot != kNoTool && appliesIn(position.toolGroups, n)) {
        Tools[position.toolSlot].setActive(true);
        if (position.toolChild0) Tools[position.toolSlot].child(0).setActive(true);
    }
    // Leaves before GameManager is touched, so a level without a camera setting does not need its
    // main camera.
    if (position.camera == CameraSetting::Unchanged) return;
    auto& chase = GameManager::instance->MainCamera.get<qb::ChaseCamera>();
    if (position.camera == CameraSetting::Distance20) chase.distance = kFieldCameraDistance;
    if (position.camera == CameraSetting::AutoFocus) chase.autoFocus = true;
}

// Whatever the player first drives with (a key, the pad, a pedal, the wheel, tilt) does what the
// gas button does, under every scheme; only while the countdown runs, so never after the end.
void LevelManager::onEveryFrame() {
    // The tractor test keeps an on-foot level waiting until TractorOn has shown it, whatever is
    // pressed during the walk.
    if (!waitingForGas_ || timecontrol::StopLevelTime != 1 || !Tractor.activeInHierarchy()) return;
    if (qb::VehicleInput::anyHeld()) qb::call(*this, &LevelManager::PlayGame);
}

void LevelManager::StopTractor() {
    Tractor.get<qb::RigidBody>().isKinematic = true;
    waitingForGas_ = true;
}

void LevelManager::PlayGame() {
    // Cleared before anything that can fail, so a failing step below does not make onEveryFrame
    // call this again each frame.
    waitingForGas_ = false;
    GasBtn.get<qb::LegacyAnimation>().play("GasSet");
    Tractor.get<qb::RigidBody>().isKinematic = false;
    // The hint to the driving controls has done its job once the player drives, with whatever.
    GameManager& game = GameManager::instance.get();
    if (game.StartHand.activeSelf()) {
        qb::call(game, &GameManager::StartMap);
        qb::call(game, &GameManager::StartHandClose);
    }
}

// Undoes the hiding onCreate does for on-foot levels. It is private, so other code reaches it
// through its registered name.
void LevelManager::TractorOn() {
    player.setActive(true);
    Tractor.setActive(true);
}

void LevelManager::reflect(qb::ClassBuilder<LevelManager>& c) {
    c.field("levels", &LevelManager::levels);
    c.field("startPos", &LevelManager::startPos);
    c.field("players", &LevelManager::players);
    c.field("Tools", &LevelManager::Tools);
    c.field("FarmerControlPlayers", &LevelManager::FarmerControlPlayers);
    c.field("player", &LevelManager::player);
    c.field("Tractor", &LevelManager::Tractor);
    c.field("Controls", &LevelManager::Controls);
    c.field("GasBtn", &LevelManager::GasBtn);
    c.field("farmerControls", &LevelManager::farmerControls);
    c.field("farmerControlPlayer", &LevelManager::farmerControlPlayer);
    c.field("Assets", &LevelManager::Assets);
    c.field("levelNumber", &LevelManager::levelNumber);
    c.instance(&LevelManager::instance);
    c.hooks({.catchAll = true});
    c.operation("SelectCrop", &LevelManager::SelectCrop, qb::kCatchAll);
    c.operation("StopTractor", &LevelManager::StopTractor, qb::kCatchAll);
    c.operation("PlayGame", &LevelManager::PlayGame, qb::kCatchAll);
    c.operation("TractorOn", &LevelManager::TractorOn, qb::kPrivateCatchAll);
}
