#include "game/gameplay_ui/LevelCompleteInfoView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/content/ui/MoveIconWithText.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/localisation/Localise.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

namespace {

constexpr Vec2 kBannerSize{620, 230};
constexpr float kLineWidth = 590;
// The banner's bottom edge above the window's: over the artefact-found popup's strip (184 high), clear of
// the runner and its shadow above it.
constexpr float kAboveBottom = 210;
constexpr float kLandscapeInset = 120;

}  // namespace

void BuildLevelCompleteInfo(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "LevelCompleteInfo");
    root.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Arrangement screenColumn;
    // In a window wider than tall the runner and the road ahead take the middle: the banner keeps to the
    // leading corner.
    Arrangement wide = screenColumn;
    wide.padding.left = wide.padding.right = kLandscapeInset;
    AddLayout(root, screenColumn, wide);
    Spacer(root);
    Object& panel = Panel(root, "Panel", kBannerSize, colour::kHud);
    LayoutItem& place = ItemOf(panel);
    place.portrait.size = kBannerSize;
    place.portrait.stretch = false;
    ItemSpec corner = place.portrait;
    corner.align.x = 0;
    place.landscape = corner;
    Gap(root, kAboveBottom);

    Arrangement lines;
    lines.padding = {0, 0, 12, 12};
    AddLayout(panel, lines);
    Text& title = Label(panel, "LevelCompleteText", {kLineWidth, 70}, "", 48, colour::kWhite, true);
    LanguageChangerText& titlePhrase = Localise(title, "level.complete");
    // The count and its icon: the icon moves along with the number's end, so both keep their own anchors
    // inside the line.
    Object& row = Slot(panel, "Diamonds", {kLineWidth, 80});
    Text& diamonds = Label(row, "DiamondsText", {-40, 0}, {300, 80}, "+", 56, colour::kGold, true);
    diamonds.horizontalAlign = text::HorizontalAlign::Left;
    Image& diamondIcon = Icon(row, SpriteShape::Diamond, {-160, 0}, 64, colour::kGold);
    auto& mover = diamonds.gameObject().AddComponent<MoveIconWithText>();
    mover.imageTransform = RectOf(diamondIcon.gameObject());
    mover.addImageSpace = 36;
    // The icon starts just right of the "+" alone.
    RectOf(diamondIcon.gameObject()).anchoredPosition = {-190 + 60, 0};
    Text& score = Label(panel, "ScoreText", {kLineWidth, 56}, "", 38, colour::kSoft, true);
    LanguageChangerText& scorePhrase = Localise(score, "level.score");
    ApplyLayout(root);
    panel.SetActive(false);

    auto& info = root.AddComponent<OnLevelCompleteInfo>();
    info.levelCompleteText = titlePhrase;
    info.diamondsText = diamonds;
    info.scoreText = scorePhrase;
    info.totalObjsToActivate = {Ref<Object>(panel)};
    // Gone soon after counting, before the next level's first taps.
    info.hideAfterSeconds = 0.4f;
    root.SetActive(true);
    out.onLevelCompleteInfoUI = info;
}

}  // namespace tapway
