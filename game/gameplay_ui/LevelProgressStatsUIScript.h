#pragma once
// The heads-up progress bar: world, chapter and level texts, the bar of the level's jewel share and the
// three stars it earns. Every animation runs on real time, so it moves on while the game is paused.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tapway {

class LanguageChangerText;

class LevelProgressStatsUIScript : public engine::Behaviour<LevelProgressStatsUIScript> {
  public:
    engine::Ref<LanguageChangerText> currentWorldText;
    engine::Ref<LanguageChangerText> currentChapterText;
    engine::Ref<engine::ui::Text> currentChapterSecondText;
    engine::Ref<engine::ui::Image> fillImageBar;
    std::array<engine::Ref<engine::ui::Image>, 3> allStarsOfBar;
    engine::Vec4 noHighLightColor{0.12f, 0.14f, 0.22f, 1};
    // The laid-out box the bar is drawn in; the close animation lifts this object until that box is out
    // of the canvas at the top (this object's own rect when unset).
    engine::Ref<engine::ui::RectTransform> barSlot;

    int StarsActivated = -1;
    float currentJewelsProgress = 0;
    engine::Ref<engine::ui::Text> currentWorldTextComponent;
    engine::Ref<engine::ui::Text> currentChapterTextComponent;

    void Awake() override;
    void Start() override;

    void UpdateStatsOnText();
    void UpdateProgressBar(int totalJewels, int currentJewels);
    void ToggleHighLightInfo(bool isHighlight);
    void CloseStatsBar();
    // How far the close animation lifts the bar: until its box's bottom edge passes the canvas's top.
    float CloseRise() const;
    engine::Routine OnShowStarTrans(engine::Ref<engine::ui::Image> star, bool decativate, float newScale);
    engine::Routine OnFillBarCo(bool emptyBar, int totalJewels);
    engine::Routine OnCloseStatsBarCo();

    // Stars for a share of the level's jewels: one per threshold 0.33, 0.66, 0.99 (accumulated in single
    // precision) that lies strictly below it; -1 for no jewel at all.
    static int CountStars(float progress);

    std::string worldText() const;
    std::string chapterText() const;
    std::string levelCounterText() const;
    bool highlighted() const { return highlighted_; }

  private:
    void LookUpTexts();
    bool highlighted_ = false;
};

}  // namespace tapway
