#include "game/gameplay_ui/GameplayScreens.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/LoopSpritesScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/MoveIconWithText.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/OnMouseHoverObject.h"
#include "game/gameplay_ui/PhraseText.h"
#include "game/gameplay_ui/StartGameCountdown.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TextShadow.h"
#include "game/menu/ArtefactsPageScript.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

namespace colour {
constexpr Vec4 kInk{0.07f, 0.09f, 0.16f, 1};
constexpr Vec4 kDim{0.03f, 0.04f, 0.09f, 0.72f};
constexpr Vec4 kPanel{0.13f, 0.16f, 0.27f, 0.96f};
constexpr Vec4 kHud{0.07f, 0.09f, 0.16f, 0.55f};
constexpr Vec4 kGold{0.98f, 0.75f, 0.3f, 1};
constexpr Vec4 kGreen{0.35f, 0.78f, 0.45f, 1};
constexpr Vec4 kBlue{0.3f, 0.62f, 0.95f, 1};
constexpr Vec4 kViolet{0.62f, 0.45f, 0.92f, 1};
constexpr Vec4 kRose{0.93f, 0.42f, 0.45f, 1};
constexpr Vec4 kSlate{0.26f, 0.3f, 0.45f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kSoft{0.78f, 0.82f, 0.92f, 1};
constexpr Vec4 kTrack{0, 0, 0, 0.45f};
constexpr Vec4 kHudText{1.0f, 0.93f, 0.78f, 1};
}  // namespace colour

constexpr Vec2 kCentre{0.5f, 0.5f};

// A screen that covers the whole canvas; its content is placed from the centre, inside the 1080x1920 area.
Object& Screen(Object& canvas, const std::string& name) {
    Object& screen = CreateUiObject(name, canvas);
    screen.SetActive(false);  // woken once wired
    RectOf(screen).FillParent();
    return screen;
}

Object& Box(Object& parent, const std::string& name, Vec2 position, Vec2 size) {
    return AddBox(parent, name, kCentre, position, size);
}

Image& Backdrop(Object& screen, Vec4 tint) {
    Object& backdrop = CreateUiObject("Backdrop", screen);
    RectOf(backdrop).FillParent();
    Image& image = backdrop.AddComponent<Image>();
    image.color = tint;  // catches taps, so nothing below the screen reacts
    return image;
}

Object& Panel(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Object& panel = Box(parent, name, position, size);
    AddPanel(panel, SpriteShape::RoundedRect, tint).raycastTarget = false;
    return panel;
}

Text& Label(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
            int fontSize, Vec4 tint = colour::kWhite, bool bold = false) {
    Text& label = AddLabel(Box(parent, name, position, size), "Text", text, fontSize, tint);
    label.bold = bold;
    return label;
}

// A phrase with one inserted value, on its own text.
PhraseText& Phrase(Text& text, const std::string& phrase) {
    PhraseText& p = text.gameObject().AddComponent<PhraseText>();
    p.phrase = phrase;
    p.ApplyAllLanguageChanges();
    return p;
}

Image& Icon(Object& parent, SpriteShape shape, Vec2 position, float size, Vec4 tint = colour::kWhite) {
    Image& icon = AddPanel(Box(parent, std::string(SpriteShapeName(shape)) + "Icon", position, {size, size}),
                           shape, tint);
    icon.raycastTarget = false;
    return icon;
}

// A rounded button with an optional icon and a label under or beside it.
Button& MakeButton(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint,
                   SpriteShape icon, const std::string& label, int fontSize = 44) {
    Object& o = Box(parent, name, position, size);
    AddPanel(o, SpriteShape::RoundedRect, tint);
    Button& button = o.AddComponent<Button>();
    const bool wide = size.x > size.y * 1.6f;
    const float iconSize = std::min(size.y * 0.5f, 110.0f);
    const bool hasIcon = icon != SpriteShape::Count;
    if (hasIcon) {
        if (wide)
            Icon(o, icon, {-size.x / 2 + size.y * 0.55f, 0}, iconSize);
        else
            Icon(o, icon, {0, label.empty() ? 0 : size.y * 0.12f}, iconSize);
    }
    if (!label.empty()) {
        Text* text = nullptr;
        if (wide) {
            // The label takes the room right of the icon.
            const float left = hasIcon ? -size.x / 2 + size.y * 0.55f + iconSize / 2 + 10 : -size.x / 2 + 20;
            const float right = size.x / 2 - 20;
            text = &Label(o, "Label", {(left + right) / 2, 0}, {right - left, size.y}, label, fontSize,
                          colour::kWhite, true);
        } else {
            text = &Label(o, "Label", {0, -size.y * 0.3f}, {size.x, 60}, label, std::min(fontSize, 38),
                          colour::kWhite, true);
        }
        text->wordWrap = false;
    }
    return button;
}

// The small "AD" badge that marks an offer paid by watching an advertisement.
Object& AdBadge(Object& button, Vec2 position) {
    Object& badge = Box(button, "AdLabel", position, {96, 60});
    AddPanel(badge, SpriteShape::RoundedRect, colour::kRose).raycastTarget = false;
    AddLabel(badge, "Text", "AD", 36, colour::kWhite).bold = true;
    return badge;
}

Image& FillBar(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Object& track = Box(parent, name, position, size);
    AddPanel(track, SpriteShape::RoundedRect, colour::kTrack).raycastTarget = false;
    track.AddComponent<RectMask>();  // the fill may run a little past full
    Object& fillObject = CreateUiObject("Fill", track);
    RectOf(fillObject).FillParent({6, 6});
    Image& fill = fillObject.AddComponent<Image>();
    fill.color = tint;
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillOrigin = Image::FillOrigin::Left;
    fill.fillAmount = 0;
    fill.raycastTarget = false;
    return fill;
}

void BuildLevelCompleteInfo(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "LevelCompleteInfo");
    root.AddComponent<CanvasGroup>().blocksRaycasts = false;
    // In the top third, under the progress bar: the road ahead of the runner and the next level's first
    // arrows stay in view.
    Object& panel = Panel(root, "Panel", {0, 440}, {620, 220}, colour::kHud);
    Text& title = Label(panel, "LevelCompleteText", {0, 62}, {590, 70}, "", 48, colour::kWhite, true);
    PhraseText& titlePhrase = Phrase(title, "LEVEL {0} COMPLETE");
    Object& row = Box(panel, "Diamonds", {0, -10}, {590, 80});
    Text& diamonds = Label(row, "DiamondsText", {-40, 0}, {300, 80}, "+", 56, colour::kGold, true);
    diamonds.horizontalAlign = text::HorizontalAlign::Left;
    Image& diamondIcon = Icon(row, SpriteShape::Diamond, {-160, 0}, 64, colour::kGold);
    auto& mover = diamonds.gameObject().AddComponent<MoveIconWithText>();
    mover.imageTransform = RectOf(diamondIcon.gameObject());
    mover.addImageSpace = 36;
    Text& score = Label(panel, "ScoreText", {0, -74}, {590, 56}, "", 38, colour::kSoft, true);
    PhraseText& scorePhrase = Phrase(score, "SCORE{0}");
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
    out.levelCompleteInfo = info;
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
    stats.currentWorldText = Phrase(world, "WORLD {0}");
    stats.currentChapterText = Phrase(chapter, "CHAPTER {0}");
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
    out.progressBar = stats;
}

void BuildStartScreen(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "StartScreen");
    auto& screen = root.AddComponent<StartGameplayScreen>();
    // The screen-wide tap area comes first, so the buttons drawn over it take their own taps.
    Object& tapArea = CreateUiObject("TapToPlayArea", root);
    RectOf(tapArea).FillParent();
    tapArea.AddComponent<Image>().color = {0, 0, 0, 0};
    screen.tapToPlayButton = tapArea.AddComponent<Button>();
    Text& tap = Label(root, "TapToPlayText", {0, -120}, {900, 140}, "TAP TO PLAY", 96, colour::kWhite, true);
    AddTextOutline(tap, 5);
    screen.tapToPlayText = tap;
    // A finger tapping: a dot and a ring taking turns.
    Image& hint = Icon(root, SpriteShape::Circle, {0, -300}, 110, colour::kGold);
    auto& loop = hint.gameObject().AddComponent<LoopSpritesScript>();
    loop.allSprites = {SpriteOf(SpriteShape::Circle), SpriteOf(SpriteShape::Ring)};
    loop.switchSpeed = 0.4f;

    screen.artefactsWindowButton = MakeButton(root, "ArtefactsButton", {-335, -640}, {300, 240},
                                              colour::kViolet, SpriteShape::Trophy, "ARTEFACTS", 38);
    screen.characterSelectionButton = MakeButton(root, "CharactersButton", {0, -640}, {300, 240},
                                                 colour::kBlue, SpriteShape::Cart, "CHARACTERS", 38);
    // Shown once the device is online, a moment after the screen: up by the currency, away from the thumb
    // that is about to tap to play.
    Button& slow = MakeButton(root, "SlowMoButton", {380, 380}, {260, 220}, colour::kGreen, SpriteShape::Film,
                              "SLOW", 38);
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
    out.countdown = countdown;
}

void BuildPauseButton(Object& canvas, GameplayScreens& out) {
    Button& pause =
        MakeButton(canvas, "PauseButton", {-430, 580}, {150, 150}, colour::kHud, SpriteShape::Pause, "");
    pause.gameObject().AddComponent<OnMouseHoverObject>();
    pause.gameObject().SetActive(false);
    out.pauseButton = pause;
}

void BuildPauseOverlay(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "GamePaused");
    Backdrop(root, colour::kDim);
    Object& panel = Panel(root, "Panel", {0, 0}, {820, 640}, colour::kPanel);
    Label(panel, "Title", {0, 170}, {760, 140}, "PAUSED", 104, colour::kWhite, true);
    out.resumeButton = MakeButton(panel, "ResumeButton", {0, -110}, {560, 170}, colour::kGreen,
                                  SpriteShape::Play, "RESUME", 56);
    out.gamePausedObj = root;
}

void BuildFailedScreen(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "LevelFailedPopup");
    auto& failed = root.AddComponent<LevelFailedPopupScript>();
    Backdrop(root, colour::kDim);
    Object& panel = Panel(root, "Panel", {0, -150}, {940, 1240}, colour::kPanel);
    Label(panel, "Title", {0, 520}, {880, 120}, "LEVEL FAILED", 88, colour::kRose, true);
    failed.retryButton = MakeButton(panel, "RetryButton", {0, 340}, {600, 190}, colour::kGreen,
                                    SpriteShape::Retry, "RETRY", 64);
    Button& slow = MakeButton(panel, "SlowMoButton", {0, 130}, {600, 160}, colour::kBlue, SpriteShape::Film,
                              "SLOW MOTION", 48);
    out.slowPlayerAdTexts.emplace_back(AdBadge(slow.gameObject(), {250, 55}));
    slow.gameObject().SetActive(false);
    failed.slowMoButton = slow;
    out.slowPlayerButtons.emplace_back(slow);

    const Vec2 small{410, 150};
    failed.menuButton =
        MakeButton(panel, "MenuButton", {-215, -70}, small, colour::kSlate, SpriteShape::Home, "MENU", 40);
    failed.rateUsButton =
        MakeButton(panel, "RateUsButton", {215, -70}, small, colour::kGold, SpriteShape::Star, "RATE US", 40);
    failed.artefactsButton = MakeButton(panel, "ArtefactsButton", {-215, -245}, small, colour::kViolet,
                                        SpriteShape::Trophy, "ARTEFACTS", 38);
    failed.characterButton = MakeButton(panel, "CharactersButton", {215, -245}, small, colour::kBlue,
                                        SpriteShape::Cart, "CHARACTERS", 38);

    // Sound on / off: each button's own text shows which state is current.
    Object& sound = Panel(panel, "SoundToggle", {0, -450}, {700, 150}, colour::kTrack);
    Icon(sound, SpriteShape::SoundOn, {-280, 0}, 90, colour::kSoft);
    auto soundButton = [&](const std::string& name, float x, const std::string& label) -> Button& {
        Object& o = Box(sound, name, {x, 0}, {250, 130});
        Text& text = o.AddComponent<Text>();
        text.text = label;
        text.fontSize = 52;
        text.bold = true;
        return o.AddComponent<Button>();
    };
    out.soundOnButton = soundButton("SoundOnButton", -40, "ON");
    out.soundOffButton = soundButton("SoundOffButton", 200, "OFF");
    out.failedPopup = failed;

    // The screen waits while a red flash and the runner's fall show why the run was lost.
    auto& cue = root.AddComponent<LostRunCue>();
    cue.screenContent = root.AddComponent<CanvasGroup>();
    Object& flash = CreateUiObject("LostRunFlash", root);
    RectOf(flash).FillParent();
    flash.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    Image& red = flash.AddComponent<Image>();
    red.color = {0.9f, 0.08f, 0.06f, 0};
    red.raycastTarget = false;
    flash.SetActive(false);
    cue.flash = red;
    out.lostRunCue = cue;
}

void BuildChapterFinished(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "ChapterFinishedPopup");
    auto& popup = root.AddComponent<ChapterFinishedPopupScript>();
    Backdrop(root, colour::kDim);
    Object& panel = Panel(root, "Panel", {0, -60}, {940, 1120}, colour::kPanel);
    Text& chapterTitle =
        Label(panel, "ChapterFinishedText", {0, 430}, {880, 130}, "", 64, colour::kGold, true);
    Text& worldTitle = Label(panel, "WorldFinishedText", {0, 430}, {880, 130}, "", 64, colour::kGold, true);
    popup.chapterFinishedText = Phrase(chapterTitle, "CHAPTER {0} COMPLETE");
    popup.worldFinishedText = Phrase(worldTitle, "WORLD {0} COMPLETE");
    chapterTitle.gameObject().SetActive(false);
    worldTitle.gameObject().SetActive(false);
    Icon(panel, SpriteShape::Trophy, {0, 260}, 150, colour::kSoft);
    for (int k = 0; k < 3; ++k) {
        const Vec2 at{float(k - 1) * 250, 40 + (k == 1 ? 40.0f : 0.0f)};
        const float size = k == 1 ? 230.0f : 190.0f;
        Icon(panel, SpriteShape::Star, at, size, {1, 1, 1, 0.18f});
        Image& lit = Icon(panel, SpriteShape::Star, at, size, colour::kGold);
        lit.gameObject().SetName("ActiveStar" + std::to_string(k + 1));
        lit.gameObject().SetActive(false);
        popup.allActiveStarsObjs[size_t(k)] = lit.gameObject();
    }
    Label(panel, "ShareTitle", {0, -150}, {800, 70}, "STARS EARNED", 44, colour::kSoft, true);
    popup.levelsProgressFillBar = FillBar(panel, "LevelsProgress", {0, -230}, {760, 60}, colour::kGold);
    popup.continueButton = MakeButton(panel, "ContinueButton", {0, -420}, {600, 180}, colour::kGreen,
                                      SpriteShape::Play, "CONTINUE", 60);
    out.chapterFinished = popup;
}

void BuildCurrency(Object& canvas, GameplayScreens& out) {
    Object& pill = AddBox(canvas, "CurrencyDisplay", kCentre, {360, 580}, {300, 120});
    AddPanel(pill, SpriteShape::RoundedRect, colour::kHud).raycastTarget = false;
    Icon(pill, SpriteShape::Diamond, {-95, 0}, 80, colour::kGold);
    Text& amount = Label(pill, "CurrencyText", {25, 0}, {190, 110}, "0", 56, colour::kWhite, true);
    amount.horizontalAlign = text::HorizontalAlign::Right;
    out.currencyText = amount;
}

Object& PageFrame(Object& canvas, const std::string& name, const std::string& title, Button*& back) {
    Object& root = Screen(canvas, name);
    Backdrop(root, colour::kInk);
    Label(root, "Title", {0, 760}, {900, 140}, title, 96, colour::kGold, true);
    back =
        &MakeButton(root, "BackButton", {-430, 760}, {150, 150}, colour::kSlate, SpriteShape::ArrowLeft, "");
    return root;
}

void BuildArtefactsPage(Object& canvas, GameplayScreens& out) {
    Button* back = nullptr;
    Object& root = PageFrame(canvas, "ArtefactsPage", "ARTEFACTS", back);
    auto& page = root.AddComponent<ArtefactsPageScript>();
    page.foundCountText = Label(root, "FoundCount", {0, 600}, {900, 90}, "", 56, colour::kSoft, true);
    for (int i = 0; i < ArtefactsPageScript::kArtefacts; ++i) {
        const Vec2 at{float(i % 3 - 1) * 300, 300 - float(i / 3) * 300};
        Panel(root, "Slot" + std::to_string(i + 1), at, {250, 250}, colour::kPanel);
        page.artefactSlots[size_t(i)] = Icon(root, SpriteShape::Trophy, at, 150, page.missingColor);
    }
    Label(root, "Hint", {0, -600}, {900, 140}, "One artefact hides in every chapter.", 44, colour::kSoft);
    out.artefactsPage = page;
    out.artefactsPageBackButton = *back;
}

void BuildCharactersPage(Object& canvas, GameplayScreens& out) {
    Button* back = nullptr;
    Object& root = PageFrame(canvas, "CharactersPage", "CHARACTERS", back);
    auto& page = root.AddComponent<CharacterSelectionPageScript>();
    page.ownedCountText = Label(root, "OwnedCount", {0, 600}, {900, 90}, "", 56, colour::kSoft, true);
    page.selectedText = Label(root, "SelectedText", {0, -600}, {900, 90}, "", 52, colour::kWhite, true);
    const Vec4 tints[] = {colour::kGold, colour::kBlue, colour::kGreen, colour::kRose, colour::kViolet,
                          colour::kSoft, colour::kGold, colour::kBlue,  colour::kGreen};
    for (int i = 0; i < CharacterSelectionPageScript::kCharacters; ++i) {
        const Vec2 at{float(i % 3 - 1) * 300, 300 - float(i / 3) * 300};
        Panel(root, "Card" + std::to_string(i + 1), at, {250, 250}, colour::kPanel);
        Icon(root, SpriteShape::Circle, at, 140, tints[i]);
    }
    out.charactersPage = page;
    out.charactersPageBackButton = *back;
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
    BuildFailedScreen(root, out);
    BuildChapterFinished(root, out);
    BuildCurrency(root, out);
    BuildArtefactsPage(root, out);
    BuildCharactersPage(root, out);
    return out;
}

}  // namespace tapway
