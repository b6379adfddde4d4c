#include "game/scenes/MainMenuScene.h"

#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/ClickSound.h"
#include "game/app/LoadingScreen.h"
#include "game/audio/SoundManagerContent.h"
#include "game/characters/CharacterSelectionPageScript.h"
#include "game/characters/CharacterShopView.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/characters/ShopScenes.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/content/world/Looks.h"
#include "game/core/GlobalData.h"
#include "game/gameplay_ui/SaveUnreadableNotice.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/Localise.h"
#include "game/menu/ArtefactsPageView.h"
#include "game/menu/InteractableLook.h"
#include "game/menu/LevelButtonSelect.h"
#include "game/menu/LevelSelectPageView.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MainPageView.h"
#include "game/menu/OptionsPageView.h"
#include "game/menu/OptionsPopups.h"
#include "game/menu/OptionsPopupsView.h"
#include "game/menu/PageIndicators.h"
#include "game/menu/SelectLevelPageScript.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

// A page over the menu opened by a button, closed by its back button or the back key.
void OverlayPage(Button& opener, Object& pageObject, Button& back, std::function<void()> refresh) {
    const Ref<Object> page(pageObject);
    // The callback keeps its own copy of refresh and a Ref to the page, as both are used long
    // after OverlayPage has returned. If the page has gone, the click ends here without a sound or
    // a back key subscription.
    opener.onClick.AddListener([page, refresh] {
        Object* p = page.get();
        if (!p) return;
        // The page is made active before refresh runs, so the refresh works on a live page.
        // Refresh may be empty and is tested first.
        p->SetActive(true);
        if (refresh) refresh();
        PlayClickSound();
        // The router is looked up on each click and may be absent; the page then still opens and
        // closes by its own button. The action only hides the page, and the page object is passed
        // along with it.
        if (auto* router = AndroidBackButtonSubscriptionHolder::Instance())
            router->SubscribeOnBackButton(BackAction(
                [page] {
                    if (Object* o = page.get()) o->SetActive(false);
                },
                *p));
    });
    back.onClick.AddListener([page] {
        if (Object* p = page.get()) p->SetActive(false);
        // Takes back the subscription made on opening. Without this, the back key would still be
        // bound to a page that is already closed.
        if (auto* router = AndroidBackButtonSubscriptionHolder::Instance()) router->UnsubscribeOnBackButton();
        PlayClickSound();
    });
}

// The shop's page over the menu, and the popup a first start picks its free character in. The shop finds
// the menu's page and its delayed button action through the link while the manager lives.
CharacterShopView BuildCharacterPage(Object& canvas, MainMenuManager& manager) {
    CharacterShopView shop = BuildCharacterShop(canvas);
    manager.characterSelectionPageScript = shop.page;
    manager.firstCharacterSelectPopup = &BuildFirstCharacterPopup(canvas).gameObject();
    const Ref<MainMenuManager> menu(manager);
    shop_scenes::ConnectMainMenu({&manager.gameObject(),
                                  [menu]() -> CharacterSelectionPageScript* {
                                      return menu ? menu->GetCharacterSelectionPageScript() : nullptr;
                                  },
                                  [menu](std::function<void()> action, float delay) {
                                      if (menu) menu->ButtonActionWithDelay(std::move(action), delay);
                                  }});
    return shop;
}

}  // namespace

void BuildMainMenuScene() {
    // Both come over from earlier scenes when they live; a second copy removes itself.
    CreateLevelLoader(false);
    BuildSoundManager();

    // The menu's language broadcaster: the options page's selector relabels every text through it.
    CreateObject("LanguageSubscriptionHolder").AddComponent<LanguageSubscriptionHolder>();
    Object& managerObject = CreateObject("MainMenuManager");
    managerObject.SetActive(false);  // wakes once the scene is wired
    MainMenuManager& manager = managerObject.AddComponent<MainMenuManager>();

    Canvas& canvas = CreateCanvas("MainMenuCanvas", 0);
    Object& root = canvas.gameObject();
    root.SetActive(false);
    // Sibling order is drawing order: the options button sits over the main and level pages, under the
    // options page and the popups.
    const MainPageView parts = BuildMainPage(root, manager);
    // Over the home screen's picture, which only decorates the page.
    AddSaveUnreadableNotice(*parts.homePicture, {0, 0}, {740, 300});
    BuildLevelSelectPage(root, manager);
    // At the trailing end of a strip along the top: the right corner, the left one in Arabic and Farsi.
    Object& optionsStrip = TopBar(root, 150, 25, 35);
    Spacer(optionsStrip);
    manager.optionsButton =
        MakeButton(optionsStrip, "OptionsButton", {150, 150}, colour::kSlate, SpriteShape::Gear, "");
    ApplyLayout(optionsStrip);
    BuildOptionsPage(root, manager);

    const ArtefactsPageView artefacts = BuildArtefactsPage(root);
    const Ref<ArtefactsPageScript> artefactsPage = artefacts.page;
    OverlayPage(*parts.artefactsButton, artefacts.page->gameObject(), *artefacts.backButton, [artefactsPage] {
        if (ArtefactsPageScript* p = artefactsPage.get()) p->InitArtefactsPageInfo();
    });
    const CharacterShopView shop = BuildCharacterPage(root, manager);
    const Ref<CharacterSelectionPageScript> shopPage = shop.page;
    OverlayPage(*parts.charactersButton, shop.page->gameObject(), *shop.backButton, [shopPage] {
        if (CharacterSelectionPageScript* p = shopPage.get()) p->InitCharacterPageInfo();
    });

    BuildResetPopup(root, manager);
    BuildLegalTerms(root, manager);

    root.SetActive(true);
    managerObject.SetActive(true);
}

}  // namespace tapway
