#include "game/gameplay_ui/GameplayScreens.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/CharacterShopView.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/ChapterFinishedPopupView.h"
#include "game/gameplay_ui/LevelCompleteInfoView.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupView.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/OnMouseHoverObject.h"
#include "game/gameplay_ui/PauseKeyScript.h"
#include "game/gameplay_ui/PopupPanel.h"
#include "game/gameplay_ui/StartGameCountdown.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/StartScreenView.h"
#include "game/gameplay_ui/TextShadow.h"
#include "game/localisation/Localise.h"
#include "game/menu/ArtefactsPageScript.h"
#include "game/menu/ArtefactsPageView.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

using namespace widgets;

void BuildProgressBar(Object& canvas, GameplayScreens& out) {
    // A box at the top of the reference area, anchored at the centre so the close animation rises from it.
    Object& bar = AddBox(canvas, "LevelProgressStats", kCentre, {0, 810}, {1000, 250});
    bar.SetActive(false);
    bar.AddComponent<CanvasGroup>().blocksRaycasts = false;
    AddPanel(bar, SpriteShape::RoundedRect, colour::kHud).raycastTarget = false;
    auto& stats = bar.AddComponent<LevelProgressStatsUIScript>();
    stats.noHighLightColor = colour::kHudText;

    Text& world = Label(bar, "WorldText", {-250, 72}, {440, 70}, "", 44, colour::kHudText, true);
    world.horizontalAlign = text::HorizontalAlign::Left;
    Text& chapter = Label(bar, "ChapterText", {250, 72}, {440, 70}, "", 44, colour::kHudText, true);
    chapter.horizontalAlign = text::HorizontalAlign::Right;
    Text& counter = Label(bar, "LevelCounter", {0, 72}, {240, 70}, "1/24", 48, colour::kHudText, true);
    // The bar's row mirrors in right-to-left languages: the world on the right, the chapter on the left.
    stats.currentWorldText = LocaliseMirrored(world, "hud.world");
    stats.currentChapterText = LocaliseMirrored(chapter, "hud.chapter");
    stats.currentChapterSecondText = counter;
    const float barWidth = 760;
    stats.fillImageBar = FillBar(bar, "FillBar", {0, -40}, {barWidth, 56}, colour::kGold);
    for (int j = 0; j < 3; ++j) {
        const float x = -barWidth / 2 + barWidth * 0.33f * float(j + 1);
        const float size = j == 2 ? 200.0f : 150.0f;
        Icon(bar, SpriteShape::Star, {x, -40}, size * 0.7f, {1, 1, 1, 0.22f});
        Image& star = Icon(bar, SpriteShape::Star, {x, -40}, j == 2 ? 300.0f : 240.0f, colour::kGold);
        star.gameObject().SetName("Star" + std::to_string(j + 1));
        star.type = Image::Type::Filled;
        star.fillMethod = Image::FillMethod::Radial360;
        star.fillOrigin = Image::FillOrigin::Top;
        star.fillAmount = 0;
        star.color.a = 0;
        stats.allStarsOfBar[size_t(j)] = star;
    }
    bar.SetActive(true);
    out.levelProgressStatsScript = stats;
}

void BuildCountdown(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "Countdown");
    auto& countdown = root.AddComponent<StartGameCountdown>();
    Text& digit = Label(root, "CountDownText", {0, 180}, {600, 460}, "", 380, colour::kGold, true);
    AddTextOutline(digit, 8, {10, -14});
    countdown.countDownText = digit;
    out.startGameCountdownScript = countdown;
}

void BuildPauseButton(Object& canvas, GameplayScreens& out) {
    Button& pause =
        MakeButton(canvas, "PauseButton", {-430, 580}, {150, 150}, colour::kHud, SpriteShape::Pause, "");
    pause.gameObject().AddComponent<OnMouseHoverObject>();
    // The pause and back keys reach it; Space stays the tap while a level runs.
    pause.navigable = false;
    pause.gameObject().SetActive(false);
    out.pauseButton = pause;
}

void BuildPauseOverlay(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "GamePaused");
    Object& panel = DimmedPanel(root, {820, 640}, 0);
    Arrangement column;
    column.padding = {0, 0, 80, 125};
    AddLayout(panel, column);
    Label(panel, "Title", {760, 140}, "pause.title", 104, colour::kWhite, true);
    Spacer(panel);
    out.resumeButton =
        MakeButton(panel, "ResumeButton", {560, 170}, colour::kGreen, SpriteShape::Play, "pause.resume", 56);
    ApplyLayout(root);
    out.gamePausedObj = root;
}

void BuildCurrency(Object& canvas, GameplayScreens& out) {
    Object& pill = AddBox(canvas, "CurrencyDisplay", kCentre, {360, 580}, {300, 120});
    AddPanel(pill, SpriteShape::RoundedRect, colour::kHud).raycastTarget = false;
    Icon(pill, SpriteShape::Diamond, {-95, 0}, 80, colour::kGold);
    Text& amount = Label(pill, "CurrencyText", {25, 0}, {190, 110}, "0", 56, colour::kWhite, true);
    amount.horizontalAlign = text::HorizontalAlign::Right;
    out.currencyText = amount;
}

void BuildArtefactsPage(Object& canvas, GameplayScreens& out) {
    const ArtefactsPageView page = tapway::BuildArtefactsPage(canvas);
    out.artefactsPageScript = page.page;
    out.artefactsPageBackButton = page.backButton;
}

void BuildCharactersPage(Object& canvas, GameplayScreens& out) {
    const CharacterShopView shop = BuildCharacterShop(canvas);
    out.characterSelectionPageScript = shop.page;
    out.charactersPageBackButton = shop.backButton;
}

}  // namespace

GameplayScreens BuildGameplayScreens() {
    GameplayScreens out;
    Canvas& canvas = CreateCanvas("GameplayScreens", 10);
    out.canvas = canvas;
    Object& root = canvas.gameObject();
    // Sibling order is drawing order. The highlighted progress bar moves in front of all but the last three
    // (the currency display and the two pages), which keeps it above the pause, failed and chapter screens.
    BuildLevelCompleteInfo(root, out);
    BuildProgressBar(root, out);
    BuildStartScreen(root, out);
    BuildCountdown(root, out);
    BuildPauseButton(root, out);
    BuildPauseOverlay(root, out);
    PauseKeyScript& pauseKey = root.AddComponent<PauseKeyScript>();
    pauseKey.pauseButton = out.pauseButton;
    pauseKey.resumeButton = out.resumeButton;
    pauseKey.gamePausedObj = out.gamePausedObj;
    BuildLevelFailedPopup(root, out);
    BuildChapterFinishedPopup(root, out);
    BuildCurrency(root, out);
    BuildArtefactsPage(root, out);
    BuildCharactersPage(root, out);
    return out;
}

}  // namespace tapway
