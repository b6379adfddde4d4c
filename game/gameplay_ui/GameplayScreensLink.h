#pragma once
// The level flow's way to the gameplay screens: its calls land on the screens it names.
#include "engine/core/Ref.h"
#include "game/gameplay/LevelFlowScreens.h"

namespace tapway {

class GameManager;
struct GameplayScreens;

class GameplayScreensLink final : public LevelFlowScreens {
  public:
    engine::Ref<GameManager> flow;

    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<GameplayScreensLink>(*this);
    }

    void UpdateStatsOnText() override;
    void UpdateProgressBar(int totalJewels, int currentJewels) override;
    void ToggleHighLightInfo(bool isHighlight) override;
    void CloseStatsBar() override;
    int StarsActivated() const override;
    void StartCountdownForGame() override;
    void ShowLevelFailedScreen() override;
    void UpdateOnLevelFinishedInfo() override;
    void HideLevelCompleteInfo() override;
    void ShowChapterFinishedScreen(bool isWorldFinished) override;
    void UpdateChapterFinishedTitle() override;
    void ShowArtefactsPage(bool show) override;
    void ShowCharactersPage(bool show) override;
};

// Hands the built screens to the level flow: its screen references and controls, and the link it calls.
void ConnectGameplayScreens(GameManager& flow, const GameplayScreens& screens);

}  // namespace tapway
