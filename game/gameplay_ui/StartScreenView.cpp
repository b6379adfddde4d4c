#include "game/gameplay_ui/StartScreenView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/LoopSpritesScript.h"
#include "game/gameplay_ui/SaveUnreadableNotice.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TextShadow.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

namespace {

// The reference column's width: upright, the rows keep to it; in landscape they span the window.
constexpr float kColumnWidth = 1080;
// Room kept between a landscape row's ends and the window's edges.
constexpr float kLandscapeInset = 120;

// A row `height` high: upright `kColumnWidth` wide with `padding` at its ends and its children from the
// leading end; in landscape across the window, its children at the `landscapeAlign` end.
Object& EdgeRow(Object& column, const std::string& name, float height, Padding padding, float gap,
                float landscapeAlign) {
    Arrangement portrait;
    portrait.kind = LayoutKind::Row;
    portrait.padding = padding;
    portrait.gap = gap;
    portrait.align = 0;
    Arrangement landscape = portrait;
    landscape.padding = {kLandscapeInset, kLandscapeInset, 0, 0};
    landscape.align = landscapeAlign;
    Object& row = Group(column, name, portrait, landscape, {kColumnWidth, height});
    ItemSpec across = ItemOf(row).portrait;
    across.size.x = 0;
    across.stretch = true;
    ItemOf(row).landscape = across;
    return row;
}

}  // namespace

void BuildStartScreen(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "StartScreen");
    auto& screen = root.AddComponent<StartGameplayScreen>();
    // The screen-wide tap area comes first, so the buttons drawn over it take their own taps.
    Object& tapArea = CreateUiObject("TapToPlayArea", root);
    RectOf(tapArea).FillParent();
    tapArea.AddComponent<Image>().color = {0, 0, 0, 0};
    screen.tapToPlayButton = tapArea.AddComponent<Button>();
    screen.tapToPlayButton->takesFirstFocus = true;

    // One reference-high column, centred in the window: upright it reads as it always has at every size.
    Object& content = CreateUiObject("Content", root);
    RectOf(content).FillParent();
    Arrangement column;
    AddLayout(content, column);

    // Under the progress bar and the currency: the save notice, and the slow-motion offer shown once the
    // device is online, a moment after the screen, away from the thumb that is about to tap to play.
    Gap(content, 430);
    Object& offers = EdgeRow(content, "Offers", 300, {20, 30, 0, 0}, 30, 1);
    AddSaveUnreadableNotice(offers, {740, 300});
    Button& slow =
        MakeButton(offers, "SlowMoButton", {260, 220}, colour::kGreen, SpriteShape::Film, "start.slow", 38);
    out.slowPlayerAdTexts.emplace_back(AdBadge(slow.gameObject(), {95, 90}));
    slow.gameObject().SetActive(false);
    screen.slowMoButton = slow;
    out.slowPlayerButtons.emplace_back(slow);

    Gap(content, 280);
    Text& tap = Label(content, "TapToPlayText", {900, 140}, "start.tap_to_play", 96, colour::kWhite, true);
    AddTextOutline(tap, 5);
    screen.tapToPlayText = tap;
    Gap(content, 55);
    // A finger tapping: a dot and a ring taking turns.
    Image& hint = Icon(content, SpriteShape::Circle, 110, colour::kGold);
    auto& loop = hint.gameObject().AddComponent<LoopSpritesScript>();
    loop.allSprites = {SpriteOf(SpriteShape::Circle), SpriteOf(SpriteShape::Ring)};
    loop.switchSpeed = 0.4f;

    Gap(content, 165);
    Object& pages = EdgeRow(content, "PageButtons", 240, {55, 0, 0, 0}, 35, 0);
    screen.artefactsWindowButton = MakeButton(pages, "ArtefactsButton", {300, 240}, colour::kViolet,
                                              SpriteShape::Trophy, "common.artefacts", 38);
    screen.characterSelectionButton = MakeButton(pages, "CharactersButton", {300, 240}, colour::kBlue,
                                                 SpriteShape::Cart, "common.characters", 38);
    Gap(content, 200);
    ApplyLayout(content);
    root.SetActive(true);
    out.startScreen = screen;
}

}  // namespace tapway
