#include "game/gameplay_ui/GameplayScreens.h"

#include <optional>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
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

// A row across the top of the canvas for one heads-up piece, at its leading end (`align` 0), its trailing
// end (1) or in the middle; the row mirrors right to left.
Object& HudRow(Object& canvas, const std::string& name, float height, float inset, float sideInset,
               float align, std::optional<float> landscapeAlign = std::nullopt) {
    Object& row = TopBar(canvas, height, inset, sideInset);
    row.SetName(name);
    LayoutGroup& layout = *row.GetComponent<LayoutGroup>();
    layout.portrait.align = align;
    if (landscapeAlign) {
        layout.landscape = layout.portrait;
        layout.landscape->align = *landscapeAlign;
    }
    return row;
}

void BuildProgressBar(Object& canvas, GameplayScreens& out) {
    // The strip is what the highlight reorders and the close animation lifts; the bar is its laid-out slot,
    // centred upright and in the leading corner of a wide window, clear of the arrows ahead of the runner.
    Object& strip = HudRow(canvas, "LevelProgressStats", 250, 25, 40, 0.5f, 0.0f);
    strip.SetActive(false);
    strip.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Object& bar = Panel(strip, "Bar", ItemSpec{.size = {1000, 250}, .stretch = false}, colour::kHud);
    Arrangement column;
    column.padding = {30, 30, 18, 0};
    column.align = 0;
    AddLayout(bar, column);
    auto& stats = strip.AddComponent<LevelProgressStatsUIScript>();
    stats.noHighLightColor = colour::kHudText;
    stats.barSlot = RectOf(bar);

    // World, level counter, chapter; right to left the world is on the right and the chapter on the left.
    Arrangement row;
    row.kind = LayoutKind::Row;
    Object& line = Group(bar, "TextLine", row, std::nullopt, {0, 70});
    ItemOf(line).portrait.stretch = true;
    // Each side's words hug the bar's edge: a right-to-left language turns their alignment too.
    Text& world = Label(line, "WorldText", {350, 70}, "", 44, colour::kHudText, true);
    world.horizontalAlign = text::HorizontalAlign::Left;
    Text& counter = Label(line, "LevelCounter", {240, 70}, "1/24", 48, colour::kHudText, true);
    Text& chapter = Label(line, "ChapterText", {350, 70}, "", 44, colour::kHudText, true);
    chapter.horizontalAlign = text::HorizontalAlign::Right;
    stats.currentWorldText = Localise(world, "hud.world");
    stats.currentChapterText = Localise(chapter, "hud.chapter");
    stats.currentChapterSecondText = counter;

    Gap(bar, 49);
    const Vec2 trackSize{760, 56};
    Object& track = Box(bar, "Track", trackSize);
    stats.fillImageBar = FillBar(track, "FillBar", trackSize, colour::kGold);
    // Each star is pinned at its share of the track; it grows and shrinks about its pin.
    for (int j = 0; j < 3; ++j) {
        Object& pin = CreateUiObject("StarPin" + std::to_string(j + 1), track);
        RectTransform& at = RectOf(pin);
        at.anchorMin = at.anchorMax = {0.33f * float(j + 1), 0.5f};
        at.sizeDelta = {0, 0};
        const float size = j == 2 ? 200.0f : 150.0f;
        Icon(pin, SpriteShape::Star, size * 0.7f, {1, 1, 1, 0.22f});
        Image& star = Icon(pin, SpriteShape::Star, j == 2 ? 300.0f : 240.0f, colour::kGold);
        star.gameObject().SetName("Star" + std::to_string(j + 1));
        star.type = Image::Type::Filled;
        star.fillMethod = Image::FillMethod::Radial360;
        star.fillOrigin = Image::FillOrigin::Top;
        star.fillAmount = 0;
        star.color.a = 0;
        stats.allStarsOfBar[size_t(j)] = star;
    }
    ApplyLayout(strip);
    strip.SetActive(true);
    out.levelProgressStatsScript = stats;
}

void BuildCountdown(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "Countdown");
    // The digit's slot sits a little above the middle; the countdown scales the digit inside it.
    Arrangement column;
    column.padding = {0, 0, 0, 360};
    AddLayout(root, column);
    auto& countdown = root.AddComponent<StartGameCountdown>();
    Text& digit = Label(root, "CountDownText", {600, 460}, "", 380, colour::kGold, true);
    AddTextOutline(digit, 8, {10, -14});
    ApplyLayout(root);
    countdown.countDownText = digit;
    out.startGameCountdownScript = countdown;
}

void BuildPauseButton(Object& canvas, GameplayScreens& out) {
    Object& row = HudRow(canvas, "PauseBar", 150, 305, 35, 0);
    Button& pause = MakeButton(row, "PauseButton", {150, 150}, colour::kHud, SpriteShape::Pause, "");
    pause.gameObject().AddComponent<OnMouseHoverObject>();
    // The pause and back keys reach it; Space stays the tap while a level runs.
    pause.navigable = false;
    ApplyLayout(row);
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
    Object& row = HudRow(canvas, "CurrencyBar", 120, 320, 30, 1);
    Object& pill = Panel(row, "CurrencyDisplay", {300, 120}, colour::kHud);
    Arrangement line;
    line.kind = LayoutKind::Row;
    line.padding = {15, 30, 0, 0};
    line.align = 0;
    AddLayout(pill, line);
    Icon(pill, SpriteShape::Diamond, 80, colour::kGold);
    Text& amount = Label(pill, "CurrencyText", {175, 110}, "0", 56, colour::kWhite, true);
    amount.horizontalAlign = text::HorizontalAlign::Right;
    ApplyLayout(row);
    out.currencyText = amount;
}

void BuildArtefactsPage(Object& canvas, GameplayScreens& out) {
    // The namespace has to be written out: the local function of the same name hides the page
    // builder in tapway, and a call with one argument would not match it.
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
