#pragma once
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Instance.h"
#include "platform/List.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Text.h"

#include <optional>
#include <string>

// Runs one play of a level: the instruction panel, pause and resume, coins, the complete and
// fail panels, progress, and leaving for the next scene.
class GameManager : public qb::Behaviour {
public:
    static inline qb::Instance<GameManager> instance;

    int levelNumber = 0;
    int LevelCoins = 0;
    qb::SceneObject levelCompleteMenu;
    qb::SceneObject PrelevelCompleteMenu;
    qb::SceneObject pauseMenu;
    qb::SceneObject loadingPanel;
    qb::SceneObject fadePanel;
    qb::SceneObject failpanel;
    qb::SceneObject MainCamera;
    qb::SceneObject InstructionPanel;
    qb::SceneObject BGSound;
    qb::SceneObject FieldBar;
    qb::SceneObject PauseBtn;
    qb::SceneObject StartHand;
    qb::List<std::string> objectives;   // indexed by the level number itself
    qb::Ref<qb::Text> ObjectiveText;
    qb::Ref<qb::Text> coin_collect;
    bool isFarmerControl = false;
    bool isFieldBar = false;
    qb::Ref<qb::Text> lvlcoins;
    int Control = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onFocusChange(bool focused) override;

    // Starting play from the instruction panel.
    void lvlStart();
    void CloseInstructionPanel();
    void StartHandClose();
    void StartMap();
    void StartHealth();

    void OnPauseClick();
    void OnResumeClick();

    void set_coins();

    // The end of a level.
    void PreCompletePanel();
    void LvlComAnim();
    void callComplete();
    void StartComp();
    void LvlFailed();

    // Leaving the level.
    void OnRestartClick();
    void OnHomeClick();
    void OnNextClick();
    void privacy();

    static void reflect(qb::ClassBuilder<GameManager>& c);

private:
    void ControlCheck();
    bool playGoesOn() const;
    void stopPlayer();
    void startPlayer();
    void loadRestartLevel();
    void openFadePanel();

    // The time scale in force when focus went, given back when it returns.
    std::optional<float> scaleBeforeFocusLoss_;
};
