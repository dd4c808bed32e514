#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Instance.h"
#include "platform/List.h"
#include "platform/Reflection.h"

// Turns the stored level and tractor choice into a playable level: its level object, crop, tool,
// start pose and camera, driven or on foot. Owns the references that play switches on and off.
class LevelManager : public qb::Behaviour {
public:
    qb::List<qb::SceneObject> levels;     // entry n-1 for level n; children 0..3 are its crops
    qb::List<qb::SceneObject> startPos;   // entry n-1 gives level n's start pose
    qb::List<qb::SceneObject> players;    // by "CurrentPlayer"
    qb::List<qb::SceneObject> Tools;      // tool slots 0..4
    qb::List<qb::SceneObject> FarmerControlPlayers;
    qb::SceneObject player;
    qb::SceneObject Tractor;
    qb::SceneObject Controls;
    qb::SceneObject GasBtn;
    qb::SceneObject farmerControls;
    qb::SceneObject farmerControlPlayer;
    qb::List<qb::SceneObject> Assets;     // hidden while the farmer walks in level 1
    int levelNumber = 0;
    static inline qb::Instance<LevelManager> instance;

    void onCreate() override;
    void onFirstFrame() override;
    void onEveryFrame() override;

    void SelectCrop();
    void StopTractor();
    void PlayGame();

    // Levels 1, 13, 28, 43 and 58 begin with the farmer walking to the tractor.
    static bool playedOnFoot(int level);

    static void reflect(qb::ClassBuilder<LevelManager>& c);

private:
    void TractorOn();
    void selectToolAndCamera();
    static void parkForTheWalk(qb::SceneObject parked, qb::SceneObject start);

    bool waitingForGas_ = false;   // held by StopTractor until the player first drives
};
