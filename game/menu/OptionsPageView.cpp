/*
 * Builds the options page in its hidden state, a bar above one panel of stacked rows, and stores
 * its buttons in the manager. No click handler is attached here. The language selector is the one
 * control the manager gets no handle to.
 */
#include "game/menu/OptionsPageView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ui.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/localisation/Localise.h"
#include "game/menu/MainMenuManager.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

void BuildOptionsPage(Object& canvas, MainMenuManager& manager) {
    CanvasGroup& group = MenuPage(canvas, "OptionsPage", false);
    manager.allMenuPages.emplace_back(group);
    Object& root = group.gameObject();
    Backdrop(root, colour::kInk);
    Object& bar = TopBar(root, 150, 50, 35);
    manager.optionBackButton = BackButton(bar);
    Label(bar, "Title", ItemSpec{.size = {0, 140}, .weight = 1}, "menu.options", 96, colour::kGold, true);
    // An empty slot opposite the back button. The title takes the width between the two, so
    // without the slot it would sit off the middle.
    Slot(bar, "Balance", {150, 150});

    // The panel keeps its upright shape in every window; its rows stack from the top.
    Object& panel = Panel(root, "Panel", {900, 1260}, colour::kPanel);
    Arrangement column;
    column.padding = {60, 60, 75, 50};
    column.gap = 30;
    column.align = 0;
    AddLayout(panel, column);

    const SoundSwitch sound =
        AddSoundSwitch(panel, {780, 170}, "menu.sound", "menu.sound_on", "menu.sound_off", 60, {180, 150});
    manager.optionsSoundOnButton = *sound.on;
    manager.optionsSoundOffButton = *sound.off;
    Gap(panel, 15);

    // Shared by the four buttons and the language selector. 780 and the column's paddings of 60 on
    // either side make up the panel's 900.
    const Vec2 wide{780, 160};
    manager.rateUsButton =
        MakeButton(panel, "RateUsButton", wide, colour::kGold, SpriteShape::Star, "menu.rate_us", 52);
    manager.optionsPrivacyPolicyButton = MakeButton(panel, "PrivacyPolicyButton", wide, colour::kSlate,
                                                    SpriteShape::Check, "menu.privacy_policy", 48);
    manager.optionsTermsOfServiceButton = MakeButton(panel, "TermsOfServiceButton", wide, colour::kSlate,
                                                     SpriteShape::Check, "menu.terms_of_service", 48);
    manager.resetGameData =
        MakeButton(panel, "ResetButton", wide, colour::kRose, SpriteShape::Retry, "menu.reset_progress", 48);
    AddLanguageSelector(Box(panel, "LanguageSelectorSlot", wide));
    // Laid out from the root once all rows are in, so the bar and the panel are placed together.
    ApplyLayout(root);
}

}  // namespace tapway
