#include "game/menu/LevelSelectPageView.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/core/GlobalData.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/Localise.h"
#include "game/menu/InteractableLook.h"
#include "game/menu/LevelButtonSelect.h"
#include "game/menu/PageIndicatorsView.h"
#include "game/menu/SelectLevelPageScript.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

constexpr Vec4 kLevelDisabled{1, 1, 1, 0.28f};

// One level's button: its number over its three stars, or a lock while it is locked.
Button& LevelButton(Object& tab, SelectLevelPageScript& page) {
    Object& o = Box(tab, "Level", {250, 240});
    Image& frame = AddPanel(o, SpriteShape::RoundedRect, colour::kWhite);
    Button& button = o.AddComponent<Button>();
    button.targetGraphic = frame;
    button.colors.disabledColor = {0.5f, 0.55f, 0.7f, 0.35f};
    // The face stays where it was made, behind the number and the stars.
    ItemOf(Panel(o, "Face", {234, 224}, colour::kPanel)).ignoreLayout = true;
    auto& level = o.AddComponent<LevelButtonSelect>();
    // The number over the stars; the lock takes the stars' place.
    Arrangement column;
    column.padding = {0, 0, 27, 13};
    AddLayout(o, column);
    level.buttonImage = button;
    level.levelNumberText = Label(o, "LevelNumber", {230, 130}, "", 100, colour::kWhite, true);
    Object& status = Box(o, "Status", {230, 70});
    Object& stars = Box(status, "Stars", {230, 70});
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.gap = 2;
    AddLayout(stars, row).mirrorsForRightToLeft = false;
    for (int s = 0; s < 3; ++s)
        level.allStarsImage.emplace_back(Icon(stars, SpriteShape::Star, 64, kLevelDisabled));
    Image& lock = Icon(status, SpriteShape::Lock, 64, colour::kSoft);
    ApplyLayout(o);
    auto& look = o.AddComponent<InteractableLook>();
    look.button = button;
    look.whenUsable = stars;
    look.whenLocked = lock.gameObject();
    page.allLevelButtons.emplace_back(level);
    return button;
}

}  // namespace

void BuildLevelSelectPage(Object& canvas, MainMenuManager& manager) {
    CanvasGroup& group = MenuPage(canvas, "LevelSelectPage", false);
    manager.allMenuPages.emplace_back(group);
    Object& root = group.gameObject();
    Backdrop(root, colour::kInk);
    auto& page = root.AddComponent<SelectLevelPageScript>();
    page.disabledColor = kLevelDisabled;
    page.highlightedColor = colour::kGold;
    manager.SelectLevelPagesScript = page;
    // From the top: the bar, the chapter, the progress, the tabs (taking the room a window has to spare),
    // the dots and the previous and next buttons.
    Arrangement column;
    column.padding = {0, 0, 25, 45};
    column.align = 0;
    AddLayout(root, column);

    Object& bar = TitleBar(root);
    manager.selectLevelsBackButton = BackButton(bar);
    page.selectedWorldText =
        Localise(Label(bar, "WorldText", ItemSpec{.size = {0, 120}, .weight = 1, .stretch = false}, "", 84,
                       colour::kGold, true),
                 "menu.world_title");
    Slot(bar, "OptionsButtonPlace", {150, 150});
    // The chapter's box runs a little into the bar's height, clear of its buttons.
    Object& chapterRow = Box(root, "ChapterRow", {700, 70});
    page.selectedChapterText =
        Localise(Label(chapterRow, "ChapterText", {700, 80}, "", 56, colour::kWhite, true), "menu.chapter");
    Gap(root, 27);
    page.levelsProgressFillBar = FillBar(root, "LevelsProgress", {800, 46}, colour::kGold);
    Gap(root, 92);

    // The tabs with an arrow at each end of them.
    Object& levels = CreateUiObject("Levels", root);
    ItemOf(levels).portrait = {.size = {0, 1180}, .weight = 1};
    Object* screens = nullptr;
    HorizontalScrollSnap& pager = BuildPager(levels, "LevelsScrollSnap", screens);
    RectOf(pager.gameObject()).FillParent();
    page.levelsPageScrollSnap = pager;
    // Three levels a row upright, six in a landscape window.
    const Arrangement grid = GridArrangement(3, 250, 50, 30);
    const Arrangement wide = GridArrangement(6, 250, 50, 30);
    const int tabs = kMaxChapters * kMaxLevels / SelectLevelPageScript::kLevelsPerTab;
    for (int t = 0; t < tabs; ++t) {
        Object& tab = CreateUiObject("LevelsTab_" + std::to_string(t + 1), *screens);
        auto& script = tab.AddComponent<LevelsTabScript>();
        script.SelectedChapter = t / 2 + 1;
        script.SelectedPage = t % 2 + 1;
        page.allLevelsTab.emplace_back(script);
        AddLayout(tab, grid, wide);
        for (int slot = 0; slot < SelectLevelPageScript::kLevelsPerTab; ++slot) LevelButton(tab, page);
    }
    // The arrows keep to the tabs' ends; they swing by themselves, so they are anchored, not laid out.
    Object& arrows = CreateUiObject("PageArrows", levels);
    RectOf(arrows).FillParent();
    page.pageArrows[0] = Icon(arrows, SpriteShape::ArrowLeft, 72, colour::kGold).gameObject();
    page.pageArrows[1] = Icon(arrows, SpriteShape::ArrowRight, 72, colour::kGold).gameObject();
    for (int side = 0; side < 2; ++side) {
        RectTransform& arrow = RectOf(*page.pageArrows[size_t(side)]);
        arrow.anchorMin = arrow.anchorMax = {float(side), 0.5f};
        arrow.anchoredPosition = {side == 0 ? 40.0f : -40.0f, 0};
    }

    Gap(root, 20);
    auto& indicators = BuildPageIndicators(pager, root, tabs, 40, 460);
    const Ref<SelectLevelPageScript> pageRef(page);
    const Ref<PageIndicatorTextManager> indicatorsRef(indicators);
    pager.onPageChange.AddListener([pageRef, indicatorsRef](int) {
        if (SelectLevelPageScript* p = pageRef.get()) p->UpdateChapterText();
        if (PageIndicatorTextManager* i = indicatorsRef.get()) i->OnIndicatorUpdate();
    });
    Gap(root, 35);
    // The pages run left to right in every language, so their buttons do too.
    Arrangement navRow;
    navRow.kind = LayoutKind::Row;
    navRow.padding = Padding::Sides(50, 0);
    Object& navigation = Group(root, "Navigation", navRow);
    navigation.GetComponent<LayoutGroup>()->mirrorsForRightToLeft = false;
    ItemOf(navigation).portrait = {.size = {0, 150}};
    BuildNavigationButtons(pager, navigation, navigation, {320, 150});
    Spacer(navigation);
    pager.nextButton->transform().SetAsLastSibling();
    ApplyLayout(root);
}

}  // namespace tapway
