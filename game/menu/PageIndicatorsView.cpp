/*
 * Builds a pager and the controls that show and change its page. The visible pieces go under
 * whichever parents the caller names, but the two scripts that drive them are added to the pager's
 * own object, beside its scroll snap. The pager must therefore be built first. Subscribing the
 * indicators to page changes is left to the caller.
 */
#include "game/menu/PageIndicatorsView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

HorizontalScrollSnap& BuildPager(Object& parent, const std::string& name, Object*& screens) {
    Object& o = CreateUiObject(name, parent);
    // Fully transparent, yet needed: the image gives drags something to hit between the controls
    // on a screen.
    o.AddComponent<Image>().color = {0, 0, 0, 0};
    o.AddComponent<RectMask>();
    screens = &CreateUiObject("Screens", o);
    RectOf(*screens).FillParent();
    return o.AddComponent<HorizontalScrollSnap>();
}

PageIndicatorTextManager& BuildPageIndicators(HorizontalScrollSnap& pager, Object& parent, int count,
                                              float spacing, float arrowX) {
    // As wide as its container gives it: what it holds sits at its middle.
    Object& holder = Box(parent, "PageIndicators", ItemSpec{.size = {0, 80}});
    auto& indicators = pager.gameObject().AddComponent<PageIndicatorTextManager>();
    Arrangement row;
    row.kind = LayoutKind::Row;
    Object& dots = Box(holder, "Dots", {spacing * float(count), 80});
    AddLayout(dots, row).mirrorsForRightToLeft = false;
    for (int i = 0; i < count; ++i) {
        Object& slot = Box(dots, "Dot", {spacing, 80});
        // At a spacing of 70 the dim dot is 31.5 across and the bright one 49, so a visible bright
        // dot covers its dim one. Only the bright ones join the list, in page order, and the dim
        // ones stay as they are.
        Icon(slot, SpriteShape::Circle, spacing * 0.45f, {1, 1, 1, 0.25f});
        Image& dot = Icon(slot, SpriteShape::Circle, spacing * 0.7f, colour::kGold);
        dot.gameObject().SetName("Indicator_" + std::to_string(i + 1));
        indicators.allPageIndicatorTexts.emplace_back(dot.gameObject());
    }
    ApplyLayout(dots);
    // They swing about the middle by themselves, so they keep out of containers.
    Object& arrows = Box(holder, "Arrows", {2 * arrowX, 80});
    indicators.pageArrows[0] =
        Icon(arrows, SpriteShape::ArrowLeft, {-arrowX, 0}, 56, colour::kGold).gameObject();
    indicators.pageArrows[1] =
        Icon(arrows, SpriteShape::ArrowRight, {arrowX, 0}, 56, colour::kGold).gameObject();
    return indicators;
}

void BuildNavigationButtons(HorizontalScrollSnap& pager, Object& previousParent, Object& nextParent,
                            Vec2 size) {
    pager.prevButton =
        MakeButton(previousParent, "PreviousButton", size, colour::kSlate, SpriteShape::ArrowLeft, "")
            .gameObject();
    pager.nextButton =
        MakeButton(nextParent, "NextButton", size, colour::kSlate, SpriteShape::ArrowRight, "").gameObject();
    // Added after both buttons are stored on the pager, so they are in place whenever it first
    // runs.
    pager.gameObject().AddComponent<ToggleNavigationButtons>();
}

}  // namespace tapway
