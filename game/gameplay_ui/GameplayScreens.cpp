#include "game/gameplay_ui/GameplayScreens.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/CharacterShopView.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/ChapterFinishedPopupView.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupView.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/LoopSpritesScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/OnMouseHoverObject.h"
#include "game/gameplay_ui/PauseKeyScript.h"
#include "game/gameplay_ui/SaveUnreadableNotice.h"
#include "game/gameplay_ui/StartGameCountdown.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TextShadow.h"
#include "game/localisation/Localise.h"
#include "game/menu/ArtefactsPageScript.h"
#include "game/menu/ArtefactsPageView.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

using namespace widgets;

void BuildLevelCompleteInfo(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "LevelCompleteInfo");
    root.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // In the top third, under the progress bar: the road ahead of the runner and the next level's first
    // arrows stay in view.
    Object& panel = Panel(root, "Panel", {0, 440}, {620, 220}, colour::kHud);
    Text& title = Label(panel, "LevelCompleteText", {0, 62}, {590, 70}, "", 48, colour::kWhite, true);
    LanguageChangerText& titlePhrase = Localise(title, "level.complete");
    Object& row = Box(panel, "Diamonds", {0, -10}, {590, 80});
    Text& diamonds = Label(row, "DiamondsText", {-40, 0}, {300, 80}, "+", 56, colour::kGold, true);
    diamonds.horizontalAlign = text::HorizontalAlign::Left;
    Image& diamondIcon = Icon(row, SpriteShape::Diamond, {-160, 0}, 64, colour::kGold);
    auto& mover = diamonds.gameObject().AddComponent<MoveIconWithText>();
    mover.imageTransform = RectOf(diamondIcon.gameObject());
    mover.addImageSpace = 36;
    Text& score = Label(panel, "ScoreText", {0, -74}, {590, 56}, "", 38, colour::kSoft, true);
    LanguageChangerText& scorePhrase = Localise(score, "level.score");
    panel.SetActive(false);

    auto& info = root.AddComponent<OnLevelCompleteInfo>();
    info.levelCompleteText = titlePhrase;
    info.diamondsText = diamonds;
    info.scoreText = scorePhrase;
    info.totalObjsToActivate = {Ref<Object>(panel)};
    // Gone soon after counting, before the next level's first taps.
    info.hideAfterSeconds = 0.4f;
    // The icon starts just right of the "+" alone.
    RectOf(diamondIcon.gameObject()).anchoredPosition = {-190 + 60, 0};
    root.SetActive(true);
    out.onLevelCompleteInfoUI = info;
}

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

void BuildStartScreen(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "StartScreen");
    auto& screen = root.AddComponent<StartGameplayScreen>();
    // The screen-wide tap area comes first, so the buttons drawn over it take their own taps.
    Object& tapArea = CreateUiObject("TapToPlayArea", root);
    RectOf(tapArea).FillParent();
    tapArea.AddComponent<Image>().color = {0, 0, 0, 0};
    screen.tapToPlayButton = tapArea.AddComponent<Button>();
    screen.tapToPlayButton->takesFirstFocus = true;
    Text& tap =
        Label(root, "TapToPlayText", {0, -120}, {900, 140}, "start.tap_to_play", 96, colour::kWhite, true);
    AddTextOutline(tap, 5);
    screen.tapToPlayText = tap;
    // Left of the offer, above the runner; taps pass through to the tap area.
    AddSaveUnreadableNotice(root, {-150, 380}, {740, 300});
    // A finger tapping: a dot and a ring taking turns.
    Image& hint = Icon(root, SpriteShape::Circle, {0, -300}, 110, colour::kGold);
    auto& loop = hint.gameObject().AddComponent<LoopSpritesScript>();
    loop.allSprites = {SpriteOf(SpriteShape::Circle), SpriteOf(SpriteShape::Ring)};
    loop.switchSpeed = 0.4f;

    screen.artefactsWindowButton = MakeButton(root, "ArtefactsButton", {-335, -640}, {300, 240},
                                              colour::kViolet, SpriteShape::Trophy, "common.artefacts", 38);
    screen.characterSelectionButton = MakeButton(root, "CharactersButton", {0, -640}, {300, 240},
                                                 colour::kBlue, SpriteShape::Cart, "common.characters", 38);
    // Shown once the device is online, a moment after the screen: up by the currency, away from the thumb
    // that is about to tap to play.
    Button& slow = MakeButton(root, "SlowMoButton", {380, 380}, {260, 220}, colour::kGreen, SpriteShape::Film,
                              "start.slow", 38);
    out.slowPlayerAdTexts.emplace_back(AdBadge(slow.gameObject(), {95, 90}));
    slow.gameObject().SetActive(false);
    screen.slowMoButton = slow;
    out.slowPlayerButtons.emplace_back(slow);
    root.SetActive(true);
    out.startScreen = screen;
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
    Backdrop(root, colour::kDim);
    Object& panel = Panel(root, "Panel", {0, 0}, {820, 640}, colour::kPanel);
    Arrangement column;
    column.padding = {0, 0, 80, 125};
    AddLayout(panel, column);
    Label(panel, "Title", {0, 0}, {760, 140}, "pause.title", 104, colour::kWhite, true);
    Spacer(panel);
    out.resumeButton = MakeButton(panel, "ResumeButton", {0, 0}, {560, 170}, colour::kGreen,
                                  SpriteShape::Play, "pause.resume", 56);
    ApplyLayout(panel);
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
