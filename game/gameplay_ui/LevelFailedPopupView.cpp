/*
 * Builds the level-failed screen in two layers and fills both its script and the level flow's
 * wiring. The first layer is the panel, a column of buttons ending in the sound switch. The second
 * belongs to the lost-run cue: a full-screen red flash and a short text, both children of the same
 * root yet independent of its fading. The layout pass runs between the two, so it arranges only
 * the panel's content.
 */
#include "game/gameplay_ui/LevelFailedPopupView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/PopupPanel.h"
#include "game/gameplay_ui/TextShadow.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

namespace {

// A button that shares its row with its neighbour by what their labels need.
Button& Shared(Button& button) {
    // Replaces the size given to MakeButton: with width 0 and the same weight on both buttons, the
    // 410 passed in no longer sets the width, and the row divides its space instead.
    ItemSpec& spec = ItemOf(button.gameObject()).portrait;
    spec.size = {0, 150};
    spec.weight = 1;
    return button;
}

}  // namespace

void BuildLevelFailedPopup(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "LevelFailedPopup");
    auto& failed = root.AddComponent<LevelFailedPopupScript>();
    Object& panel = DimmedPanel(root, {940, 1240}, 150);
    Arrangement column;
    column.padding = {30, 30, 40, 60};
    column.gap = 32;
    AddLayout(panel, column);
    Label(panel, "Title", {880, 120}, "failed.title", 88, colour::kRose, true);
    failed.retryButton =
        MakeButton(panel, "RetryButton", {600, 190}, colour::kGreen, SpriteShape::Retry, "failed.retry", 64);
    Button& slow = MakeButton(panel, "SlowMoButton", {600, 160}, colour::kBlue, SpriteShape::Film,
                              "failed.slow_motion", 48);
    // Added to lists, not assigned, because the wiring can hold several slow-motion buttons and
    // badge texts. The button itself starts hidden.
    out.slowPlayerAdTexts.emplace_back(AdBadge(slow.gameObject(), {250, 55}));
    slow.gameObject().SetActive(false);
    failed.slowMoButton = slow;
    out.slowPlayerButtons.emplace_back(slow);

    const Vec2 small{410, 150};
    Object& first = ButtonRow(panel, "MenuAndRate", 150, 20);
    failed.menuButton =
        Shared(MakeButton(first, "MenuButton", small, colour::kSlate, SpriteShape::Home, "failed.menu", 40));
    failed.rateUsButton = Shared(
        MakeButton(first, "RateUsButton", small, colour::kGold, SpriteShape::Star, "failed.rate_us", 40));
    Object& second = ButtonRow(panel, "Pages", 150, 20);
    failed.artefactsButton = Shared(MakeButton(second, "ArtefactsButton", small, colour::kViolet,
                                               SpriteShape::Trophy, "common.artefacts", 38));
    failed.characterButton = Shared(MakeButton(second, "CharactersButton", small, colour::kBlue,
                                               SpriteShape::Cart, "common.characters", 38));

    // Sound on / off: each button's own text shows which state is current.
    const SoundSwitch sound = AddSoundSwitch(panel, {700, 150}, "", "sound.on", "sound.off", 52, {230, 130});
    // The sound buttons and their text colours go to the wiring alone, as the popup script has no
    // fields for them.
    out.lvlFailedSoundOnButton = *sound.on;
    out.lvlFailedSoundOffButton = *sound.off;
    out.lvlFailedTextDisabledColor = {1, 1, 1, 0.35f};
    out.audioOnTextEnabledColor = colour::kGold;
    out.levelFailedPopupScript = failed;
    ApplyLayout(root);

    // The screen waits while a red flash and the runner's fall show why the run was lost.
    auto& cue = root.AddComponent<LostRunCue>();
    // This group covers everything under the root, so the cue can hold back the whole screen
    // through it while the root stays active.
    cue.screenContent = root.AddComponent<CanvasGroup>();
    Object& flash = CreateUiObject("LostRunFlash", root);
    RectOf(flash).FillParent();
    ItemOf(flash).ignoreLayout = true;
    // The flash is a child of the root, so without this it would fade along with the screen it is
    // meant to precede.
    flash.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    Image& red = flash.AddComponent<Image>();
    red.color = {0.9f, 0.08f, 0.06f, 0};
    // The flash fills the root and is created after the panel, so as a raycast target it would
    // take the presses meant for the buttons.
    red.raycastTarget = false;
    flash.SetActive(false);
    cue.flash = red;
    // Over the scene above the runner, with a group of its own: it shows while the screen is still held back.
    Object& word = Box(root, "TooEarly", {0, 400}, {1000, 280});
    ItemOf(word).ignoreLayout = true;
    auto& wordGroup = word.AddComponent<CanvasGroup>();
    wordGroup.ignoreParentGroups = true;
    wordGroup.alpha = 0;
    Text& wordText =
        Label(word, "TooEarlyText", {0, 0}, {1000, 280}, "failed.too_early", 120, colour::kGold, true);
    wordText.raycastTarget = false;
    AddTextOutline(wordText, 7, {8, -10});
    word.SetActive(false);
    // The cue gets the group and not the text, so one alpha fades the words together with their
    // outline.
    cue.tooEarly = wordGroup;
    out.lostRunCue = cue;
}

}  // namespace tapway
