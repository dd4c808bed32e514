#pragma once
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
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
    qb::GameObject levelCompleteMenu;
    qb::GameObject PrelevelCompleteMenu;
    qb::GameObject pauseMenu;
    qb::GameObject loadingPanel;
    qb::GameObject fadePanel;
    qb::GameObject failpanel;
    qb::GameObject MainCamera;
    qb::GameObject InstructionPanel;
    qb::GameObject BGSound;
    qb::GameObject FieldBar;
    qb::GameObject PauseBtn;
    qb::GameObject StartHand;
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
    void stopPlayer();
    void startPlayer();
    void loadRestartLevel();
    void openFadePanel();

    // The time scale in force when focus went, given back when it returns.
    std::optional<float> scaleBeforeFocusLoss_;
};
