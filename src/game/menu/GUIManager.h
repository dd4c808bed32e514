#pragma once
// The menu scene's controller: start-up, settings and links (GUIManagerStartup.cpp), the
// tractor garage (GUIManagerGarage.cpp), the panel route to a level (GUIManagerRoute.cpp) and
// the coin store with the first-run reward (GUIManagerStore.cpp).
#include "game/ads/VideoCondition.h"

#include "platform/AudioSource.h"
#include "platform/Behaviour.h"
#include "platform/SceneObject.h"
#include "platform/Instance.h"
#include "platform/List.h"
#include "platform/Reflection.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scenes.h"
#include "platform/Text.h"

#include <initializer_list>
#include <optional>

class Ads_Manager;

class GUIManager : public qb::Behaviour {
public:
    static inline qb::Instance<GUIManager> instance;
    // The number of levels, set at every menu start; 0 until the menu has started in this run.
    static inline int totalLevel = 0;
    // Set from the start of a run until the first menu start has asked for the app-open ad.
    static inline bool isAppOpen = true;

    // The level panels' Next plays one of these; anything else stored is replaced by the first.
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 60;

    qb::SceneObject TractorPanel;
    qb::SceneObject mainPanel;
    qb::SceneObject quitPanel;
    qb::SceneObject SettingPanel;
    qb::SceneObject loadPanel;
    qb::SceneObject StartRewardPanel;
    qb::SceneObject StorePanel;
    qb::SceneObject selectBtn;
    qb::SceneObject purchaseBtn;
    qb::SceneObject purchaseWarning;
    qb::SceneObject sound;
    qb::SceneObject mute;
    qb::SceneObject SfxOn;
    qb::SceneObject SfxOff;
    qb::SceneObject ModePanel;
    qb::SceneObject WheatPanel;
    qb::SceneObject CottonPanel;
    qb::SceneObject FlowerPanel;
    qb::SceneObject SugarPanel;
    qb::SceneObject GarageCam;
    qb::SceneObject CottonLock;
    qb::SceneObject FlowerLock;
    qb::SceneObject SugarLock;
    qb::SceneObject ModeNextBtn;
    qb::SceneObject DiffPanel;
    qb::SceneObject EnviPanel;
    qb::SceneObject SeasonPanel;
    qb::SceneObject TimePanel;
    qb::SceneObject EnvirNextBtn;
    qb::SceneObject TractorHitParticle;
    qb::SceneObject TiltControl;
    qb::SceneObject StreeingControl;
    qb::SceneObject ButtonsControl;
    qb::List<qb::SceneObject> Tractors;
    qb::List<qb::SceneObject> levels;
    qb::List<qb::SceneObject> locks;
    qb::Ref<qb::AudioSource> BGSound;
    qb::Ref<qb::AudioSource> SFX;
    qb::Ref<qb::AudioSource> SFXNew;
    qb::Ref<qb::Text> coin_collect;
    qb::Ref<qb::Text> Text1;

    int ModeNext = 0;
    int controlNumber = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onFocusChange(bool focused) override;

    // Settings, quit and links.
    void soundOn();
    void soundOff();
    void SFXOn();
    void SFXOff();
    void changeControls(int controlNum);
    void SettingsPanelOpen();
    void SettingsPanelClose();
    void quit();
    void closeQuit();
    void quitGame();
    void GarageCamClose();
    void GarageCamOPen();
    void rateUs();
    void privacy();
    void moreGames();

    // Garage.
    void play();
    void closeTractorPanel();
    void nextTractor();
    void previousTractor();
    void purchaseTractor();
    void selectTractor();

    // Route to a level.
    void unlockLevels();
    void openDifficultyPanel();
    void CloseDifficultyPanel();
    void DifficultyNextBtnClick();
    void openSeasonPanel();
    void EnvironmentNextBtnClick();
    void CloseEnvirinmentPanel();
    void SeasonNextBtnClick();
    void CloseSeasonPanel();
    void TimeNextBtnClick();
    void CloseTimePanel();
    void ModeButton(int index);
    void ModeNextButton();
    void OpenWheatPanel();
    void OpenCottonPanel();
    void OpenFlowerPanel();
    void OpenSugarPanel();
    void CloseWheatPanel();
    void CloseCottonPanel();
    void CloseFlowerPanel();
    void CloseSugarPanel();
    void CloseModePanel();
    void selectLevel(int levelNumber);
    void LevelNextBtnClick();

    // Coin store and first-run reward.
    void OpenStorePanel();
    void CloseStorePanel();
    void Store200Ad();
    void Store500Ad();
    void Store1000Ad();
    void Store200CoinsReward();
    void Store500CoinsReward();
    void Store1000CoinsReward();
    void StartReward();

    static void reflect(qb::ClassBuilder<GUIManager>& c);

private:
    // Start-up, settings and links.
    void startSubMethod();
    void setSound();
    void setSFX();
    void check_controls_Highlight();
    void openStorePage();
    // Shared by every concern.
    struct PanelStep {
        qb::SceneObject panel;
        bool active;
    };
    // Switches objects on and off in the order given; a failure ends the walk there.
    static void showPanels(std::initializer_list<PanelStep> steps);
    // Each ad step goes to the ad manager only when one exists.
    static void withAds(void (Ads_Manager::*call)());
    void showBalance();

    // Garage.
    void openTractorPanel();
    void currentTractorStatus();
    void showPrice();
    int _price() const;
    void closePurchaseWarning();

    // Route.
    void refreshGroupLocks();
    void openGroupPanel(int group);
    void closeGroupPanel(int group);
    void LoadAds();
    qb::Routine loadScene();

    // Store.
    void requestPack(VideoCondition pack);
    void addCoins(int amount);

    int currentTractor = 0;
    qb::SceneLoad sync;
    // The time scale found when focus went, given back when it returns.
    std::optional<float> scaleBeforeFocusLoss_;
};
