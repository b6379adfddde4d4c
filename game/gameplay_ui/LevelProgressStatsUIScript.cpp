/*
 * Turns jewel counts into a share, a star count and the animations that show them. LookUpTexts has
 * to find the plain text components first, since the highlight colours and the world and chapter
 * getters work on those. UpdateProgressBar stores the share and the star count, then starts a
 * routine for each star concerned and one for the bar, which advance side by side, frame by frame.
 * A jewel count of 0 is the reset: bar and stars drain, and the stars are left larger than their
 * shown size, ready to shrink into place when next earned.
 */
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageChangerText.h"

namespace tapway {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

float FrameTime() { return engine::Time::unscaledDeltaTime(); }

RectTransform* RectOf(Image& image) { return image.gameObject().GetComponent<RectTransform>(); }

std::string TextOf(const engine::ui::Text* text) { return text ? text->text : std::string(); }

}  // namespace

// The first pass only lifts the count from -1 to 0, so a small share gives no star yet. A share of
// 0.5 passes 0 and 0.33 and gives 1; a share of 1 passes 0, 0.33, 0.66 and 0.99 and gives 3. The
// cap keeps shares above 1 within the three stars.
int LevelProgressStatsUIScript::CountStars(float progress) {
    int count = -1;
    float threshold = 0;
    if (progress > 0) {
        while (threshold < progress) {
            threshold += 0.33f;
            count += 1;
        }
    }
    return std::min(count, 3);
}

void LevelProgressStatsUIScript::LookUpTexts() {
    if (currentWorldText)
        currentWorldTextComponent = currentWorldText->gameObject().GetComponent<engine::ui::Text>();
    if (currentChapterText)
        currentChapterTextComponent = currentChapterText->gameObject().GetComponent<engine::ui::Text>();
}

// The level flow may refresh the texts before this bar's first frame.
void LevelProgressStatsUIScript::Awake() { LookUpTexts(); }

// Looks again, to pick up texts assigned since Awake.
void LevelProgressStatsUIScript::Start() { LookUpTexts(); }

void LevelProgressStatsUIScript::UpdateStatsOnText() {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // The stored indices count from 0, the shown numbers from 1.
    if (currentWorldText) currentWorldText->ApplyValueString(std::to_string(data->CurrentGameplayWorld + 1));
    if (currentChapterText)
        currentChapterText->ApplyValueString(std::to_string(data->CurrentGameplayChapter + 1));
    if (currentChapterSecondText)
        currentChapterSecondText->text =
            std::to_string(data->CurrentGameplayLevelLocalIndex + 1) + "/" + std::to_string(data->MaxLevels);
}

void LevelProgressStatsUIScript::UpdateProgressBar(int totalJewels, int currentJewels) {
    if (totalJewels > 0)
        currentJewelsProgress = float(currentJewels) / float(totalJewels);
    else
        currentJewelsProgress = currentJewels > 0 ? 1.0f : 0.0f;  // a level without jewels
    StarsActivated = CountStars(currentJewelsProgress);
    if (currentJewels != 0) {
        // With 0 or -1 stars the loop does not run, so a small first share moves only the bar.
        for (int j = 0; j < StarsActivated; ++j)
            if (allStarsOfBar[size_t(j)])
                StartRoutine(OnShowStarTrans(allStarsOfBar[size_t(j)], false, j == 2 ? 200.0f : 150.0f));
    } else {
        // The reset sizes of 240 and 300 are the ones the stars later shrink from, down to 150 and
        // 200.
        for (int j = 0; j < 3; ++j)
            if (allStarsOfBar[size_t(j)])
                StartRoutine(OnShowStarTrans(allStarsOfBar[size_t(j)], true, j == 2 ? 300.0f : 240.0f));
    }
    StartRoutine(OnFillBarCo(currentJewels == 0, totalJewels));
}

engine::Routine LevelProgressStatsUIScript::OnShowStarTrans(engine::Ref<Image> star, bool decativate,
                                                            float newScale) {
    if (!star) co_return;
    RectTransform* rect = RectOf(*star);
    if (!rect) co_return;
    if (decativate) {
        if (star->fillAmount == 0) co_await engine::NextFrame();
        // The star may go away during a wait, so it is tested again after each one, before the raw
        // rect pointer is used. A full star drains in about half a second.
        while (star && star->fillAmount > 0) {
            star->fillAmount -= 2 * FrameTime();
            co_await engine::NextFrame();
        }
        if (!star) co_return;
        rect->SetSize({newScale, newScale});
        star->color.a = 0;
        co_await engine::NextFrame();
        co_return;
    }
    float shrinkStep = 0;
    // Runs until size, alpha and fill have all arrived. The shrink step itself grows each frame:
    // at 60 frames a second it is 0.67, 1.33, 2 and so on, which takes a star from 240 to 150 in
    // about 16 frames.
    while (star && (rect->size().x > newScale || star->color.a < 0.9f || star->fillAmount < 0.9f)) {
        const float dt = FrameTime();
        star->color.a += 20 * dt;
        shrinkStep += 40 * dt;
        const engine::Vec2 size = rect->size();
        rect->SetSize({size.x - shrinkStep, size.y - shrinkStep});
        star->fillAmount += 7 * dt;
        shrinkStep = std::clamp(shrinkStep, 0.0f, newScale);
        co_await engine::NextFrame();
    }
    if (!star) co_return;
    // The last step usually overshoots, so the exact size is set here.
    rect->SetSize({newScale, newScale});
    co_await engine::NextFrame();
}

engine::Routine LevelProgressStatsUIScript::OnFillBarCo(bool emptyBar, int totalJewels) {
    // Makes the fill speed five jewels' worth a second: with 50 jewels that is 0.1 of the bar. The
    // lower limit of 1 avoids a division by zero in a level without jewels.
    const float perJewel = 1.0f / float(std::max(totalJewels, 1));
    if (emptyBar) {
        while (fillImageBar && fillImageBar->fillAmount > 0) {
            fillImageBar->fillAmount -= 2 * FrameTime();
            co_await engine::NextFrame();
        }
        co_return;
    }
    // A full bar cannot reach its target past 1, so the loop also ends there.
    while (fillImageBar && fillImageBar->fillAmount < std::min(currentJewelsProgress + 0.05f, 1.0f)) {
        fillImageBar->fillAmount += 5 * FrameTime() * perJewel;
        co_await engine::NextFrame();
    }
}

void LevelProgressStatsUIScript::ToggleHighLightInfo(bool isHighlight) {
    highlighted_ = isHighlight;
    engine::Transform& self = transform();
    // Among 10 children the highlighted bar gets index 6, with three siblings after it; the lower
    // limit covers a parent with fewer than four.
    if (engine::Transform* parent = self.parent())
        self.SetSiblingIndex(isHighlight ? std::max(parent->childCount() - 4, 0) : 1);
    const engine::Vec4 colour = isHighlight ? engine::Vec4(1, 1, 1, 1) : noHighLightColor;
    for (engine::ui::Text* text :
         {currentWorldTextComponent.get(), currentChapterTextComponent.get(), currentChapterSecondText.get()})
        if (text) text->color = colour;
}

float LevelProgressStatsUIScript::CloseRise() const {
    const RectTransform* box = barSlot ? barSlot.get() : gameObject().GetComponent<RectTransform>();
    const engine::ui::Canvas* canvas = engine::ui::Canvas::RootOf(gameObject());
    if (!box || !canvas) return 0;
    // On a canvas 1920 high, a box whose bottom edge is at 1700 has to rise 220; one already past
    // the top gives 0.
    return std::max(0.0f, canvas->Size().y - box->CanvasRect().min.y);
}

void LevelProgressStatsUIScript::CloseStatsBar() { StartRoutine(OnCloseStatsBarCo()); }

engine::Routine LevelProgressStatsUIScript::OnCloseStatsBarCo() {
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!group || !rect) co_return;
    // Fixed before the bar moves, because CloseRise gives less as the box goes up.
    const float top = rect->anchoredPosition.y + CloseRise();
    float riseStep = 0;
    // Ends at whichever comes first, the full fade or the full rise; the fade from 1 takes about
    // half a second.
    while (group->alpha > 0 && rect->anchoredPosition.y < top) {
        group->alpha -= 2 * FrameTime();
        riseStep += 6 * FrameTime();
        rect->anchoredPosition.y += riseStep;
        co_await engine::NextFrame();
    }
}

std::string LevelProgressStatsUIScript::worldText() const { return TextOf(currentWorldTextComponent.get()); }
std::string LevelProgressStatsUIScript::chapterText() const {
    return TextOf(currentChapterTextComponent.get());
}
std::string LevelProgressStatsUIScript::levelCounterText() const {
    return TextOf(currentChapterSecondText.get());
}

}  // namespace tapway
