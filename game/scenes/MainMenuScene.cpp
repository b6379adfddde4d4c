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
#include "game/menu/OptionsPageView.h"
#include "game/menu/OptionsPopups.h"
#include "game/menu/PageIndicators.h"
#include "game/menu/SelectLevelPageScript.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

constexpr Vec4 kLevelDisabled{1, 1, 1, 0.28f};
// Popups hide the page under them completely.
constexpr Vec4 kPopupPanel{colour::kPanel.x, colour::kPanel.y, colour::kPanel.z, 1};

// Keeps a control's horizontal place and sets it `height` above the bottom edge, whatever the window's
// height.
void AnchorToBottom(RectTransform& rect, float height) {
    const Vec2 at = rect.anchoredPosition;
    rect.anchorMin.y = rect.anchorMax.y = 0;
    rect.anchoredPosition = {at.x, height + (rect.pivot.y - 0.5f) * rect.sizeDelta.y};
}

// A horizontal pager on `parent`: a transparent rect that takes drags, clipping its screens.
HorizontalScrollSnap& Pager(Object& parent, const std::string& name, Vec2 position, Vec2 size,
                            Object*& screens) {
    Object& o = Box(parent, name, position, size);
    o.AddComponent<Image>().color = {0, 0, 0, 0};
    o.AddComponent<RectMask>();
    screens = &CreateUiObject("Screens", o);
    RectOf(*screens).FillParent();
    return o.AddComponent<HorizontalScrollSnap>();
}

Object& Rect(Object& parent, const std::string& name, Vec2 position, Vec2 size, Vec4 tint) {
    Object& o = Box(parent, name, position, size);
    Image& image = o.AddComponent<Image>();
    image.color = tint;
    image.raycastTarget = false;
    return o;
}

// A small picture of a world: its sky, fog and ground, its decorations, and a road that turns at right
// angles with arrows and jewels, as the levels run.
void DrawWorld(Object& card, int world, Vec2 at, Vec2 size) {
    const looks::Palette& p = looks::WorldPalette(world);
    Object& view = Box(card, "WorldView", at, size);
    view.AddComponent<RectMask>();
    const float w = size.x, h = size.y;
    Rect(view, "Sky", {0, 0}, size, p.skyTop);
    Rect(view, "Haze", {0, -h * 0.12f}, {w, h * 0.5f}, {p.fog.r, p.fog.g, p.fog.b, 0.85f});
    Rect(view, "Ground", {0, -h * 0.3f}, {w, h * 0.42f}, p.ground);
    const Vec4 light = world == 2   ? Vec4{0.92f, 0.94f, 1, 1}
                       : world == 1 ? Vec4{1, 0.62f, 0.3f, 1}
                                    : Vec4{1, 0.9f, 0.45f, 1};
    Icon(view, SpriteShape::Circle, {w * 0.3f, h * 0.3f}, world == 1 ? 190.0f : 140.0f, light);
    if (world == 2)
        for (int i = 0; i < 7; ++i)
            Icon(view, SpriteShape::Star,
                 {-w * 0.42f + float(i) * w * 0.12f, h * (0.4f - 0.06f * float(i % 3))}, 26, {1, 1, 1, 0.8f});
    // Decorations on the horizon: trees, cacti or crystals.
    for (int i = 0; i < 6; ++i) {
        const float x = -w * 0.45f + float(i) * w * 0.18f;
        const float y = h * 0.1f - float(i % 2) * 24;
        if (world == 0) {
            Rect(view, "Trunk", {x, y - 30}, {18, 50}, {0.45f, 0.3f, 0.2f, 1});
            Icon(view, SpriteShape::Circle, {x, y + 20}, 90, i % 2 ? p.decoration : p.decorationTop);
        } else if (world == 1) {
            Panel(view, "Cactus", {x, y}, {34, 120}, p.decoration);
            Panel(view, "Arm", {x + 24, y + 10}, {40, 24}, p.decoration);
            Icon(view, SpriteShape::Circle, {x, y + 66}, 26, p.decorationTop);
        } else {
            Icon(view, SpriteShape::Diamond, {x, y + 10}, 110, i % 2 ? p.decoration : p.decorationTop);
        }
    }
    // The road, nearest piece at the bottom, narrowing into the distance.
    struct Leg {
        Vec2 from, to;
    };
    const std::array<Leg, 5> legs{{{{0, -h * 0.5f}, {0, -h * 0.3f}},
                                   {{0, -h * 0.3f}, {w * 0.25f, -h * 0.3f}},
                                   {{w * 0.25f, -h * 0.3f}, {w * 0.25f, -h * 0.14f}},
                                   {{w * 0.25f, -h * 0.14f}, {-w * 0.2f, -h * 0.14f}},
                                   {{-w * 0.2f, -h * 0.14f}, {-w * 0.2f, h * 0.04f}}}};
    // Edges first, then the surface, then the arrows and jewels on it, so the stretches join cleanly.
    for (int layer = 0; layer < 3; ++layer) {
        for (size_t i = 0; i < legs.size(); ++i) {
            const float width = 64.0f - float(i) * 8.0f;
            const Vec2 a = legs[i].from, b = legs[i].to;
            const Vec2 centre = (a + b) * 0.5f;
            const Vec2 extent{std::abs(b.x - a.x) + width, std::abs(b.y - a.y) + width};
            if (layer == 0) Rect(view, "RoadEdge", centre + Vec2(0, -10), extent + Vec2(6, 6), p.roadEdge);
            if (layer == 1) Rect(view, "Road", centre, extent, i == 0 ? p.start : p.road);
            if (layer < 2) continue;
            Icon(view, SpriteShape::Diamond, centre, width * 0.55f, colour::kGold);
            if (i + 1 < legs.size()) {
                const Vec2 next = legs[i + 1].to - b;
                const SpriteShape arrow =
                    std::abs(next.x) > std::abs(next.y)
                        ? (next.x > 0 ? SpriteShape::ArrowRight : SpriteShape::ArrowLeft)
                        : SpriteShape::ArrowUp;
                Icon(view, arrow, b, width * 0.8f, {1, 1, 1, 0.95f});
            }
        }
    }
    // The runner on the first stretch.
    Icon(view, SpriteShape::Circle, {w * 0.12f, -h * 0.3f}, 54, colour::kRose);
    Icon(view, SpriteShape::Circle, {w * 0.12f, -h * 0.3f + 40}, 34, {1, 0.87f, 0.75f, 1});
}

struct MenuParts {
    MainMenuManager* manager = nullptr;
    Button* artefactsButton = nullptr;
    Button* charactersButton = nullptr;
};

void BuildHomeScreen(Object& screen, HorizontalScrollSnap& pager, MenuParts& parts) {
    // Upright: the title, the picture and the buttons in one column. In a landscape window the
    // picture stands beside the buttons under the title.
    Arrangement column;
    column.padding = {0, 0, 160, 90};
    AddLayout(screen, column);
    Label(screen, "Title", {1000, 200}, "menu.title", 170, colour::kGold, true);
    Label(screen, "Tagline", {1000, 80}, "menu.tagline", 52, colour::kSoft);
    Gap(screen, 60);
    Arrangement stacked;
    stacked.gap = 30;
    Arrangement beside = stacked;
    beside.kind = LayoutKind::Row;
    beside.gap = 160;
    Object& body = Group(screen, "Body", stacked, beside);
    ItemOf(body).portrait.stretch = false;
    Object& art = Panel(body, "HomeArt", {760, 520}, colour::kPanel);
    DrawWorld(art, 0, {0, 0}, {720, 480});
    // Over the world picture, which only decorates the page.
    AddSaveUnreadableNotice(art, {0, 0}, {740, 300});
    Arrangement buttonsColumn;
    buttonsColumn.gap = 20;
    Object& buttons = Group(body, "Buttons", buttonsColumn);
    ItemOf(buttons).portrait.stretch = false;
    Button& play =
        MakeButton(buttons, "PlayButton", {640, 200}, colour::kGreen, SpriteShape::Play, "menu.play", 72);
    const Ref<HorizontalScrollSnap> snap(pager);
    play.onClick.AddListener([snap] {
        if (HorizontalScrollSnap* s = snap.get()) s->GoToScreen(1, true);
        PlayClickSound();
    });
    Arrangement pair;
    pair.kind = LayoutKind::Row;
    pair.gap = 40;
    Object& pages = Group(buttons, "Pages", pair);
    ItemOf(pages).portrait.stretch = false;
    parts.artefactsButton = &MakeButton(pages, "ArtefactsButton", {300, 200}, colour::kViolet,
                                        SpriteShape::Trophy, "menu.artefacts", 38);
    parts.charactersButton = &MakeButton(pages, "CharactersButton", {300, 200}, colour::kBlue,
                                         SpriteShape::Cart, "menu.characters", 38);
}

void BuildWorldScreen(Object& screen, int world, MainMenuManager& manager) {
    // Upright: the title, the card and the progress with its offer in one column. In a landscape window
    // the three stand side by side, the card in the middle.
    Arrangement column;
    column.padding = {0, 0, 30, 0};
    column.gap = 32;
    column.align = 0;
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.gap = 120;
    AddLayout(screen, column, row);
    Arrangement stack;
    stack.align = 0;
    Object& header = Group(screen, "Header", stack, std::nullopt, {1000, 190});
    Text& title = Label(header, "WorldTitle", {1000, 120}, "", 96, colour::kGold, true);
    Localise(title, "menu.world_title").ApplyValueString(std::to_string(world + 1));
    Label(header, "WorldName", {1000, 70}, "menu.world_name_" + std::to_string(world + 1), 52, colour::kSoft,
          true);

    const Vec2 cardSize{900, 860};
    Button& button = MakeButton(screen, "WorldButton_" + std::to_string(world + 1), cardSize,
                                looks::WorldPalette(world).roadEdge, SpriteShape::Count, "");
    // The picture above, the badge on the card's own strip below it.
    DrawWorld(button.gameObject(), world, {0, 70}, {cardSize.x - 36, cardSize.y - 176});
    Object& playBadge = Panel(button.gameObject(), "PlayBadge", {0, -350}, {440, 120}, colour::kGreen);
    Icon(playBadge, SpriteShape::Play, {-150, 0}, 80);
    Label(playBadge, "Text", {40, 0}, {320, 120}, "menu.choose_level", 48, colour::kWhite, true);
    Object& lockedLook =
        Rect(button.gameObject(), "Locked", {0, 0}, cardSize - Vec2(36, 36), {0.03f, 0.04f, 0.09f, 0.62f});
    Icon(lockedLook, SpriteShape::Lock, {0, 40}, 220, colour::kSoft);
    Label(lockedLook, "Text", {0, -140}, {800, 90}, "menu.locked", 64, colour::kSoft, true);
    auto& look = button.gameObject().AddComponent<InteractableLook>();
    look.button = button;
    look.whenUsable = playBadge;
    look.whenLocked = lockedLook;
    manager.allWorldButtons.emplace_back(button);

    Arrangement footerStack = stack;
    footerStack.gap = 20;
    Object& footer = Group(screen, "Footer", footerStack, std::nullopt, {900, 300});
    Text& chapter = Label(footer, "ChapterText", {900, 80}, "", 60, colour::kWhite, true);
    manager.allChapterTexts.emplace_back(Localise(chapter, "menu.chapter_progress"));

    if (world == 0) {
        Gap(footer, 50);
        Label(footer, "Hint", {900, 80}, "menu.world_hint", 44, colour::kSoft);
        return;
    }
    // The regular panel, and the panel that offers the world for rewarded advertisements, in one place.
    Object& section = Slot(footer, "Sections", {900, 200});
    Object& regular = Box(section, "WorldSection", {900, 200});
    Text& unlockHint = Label(regular, "UnlockHint", {900, 120}, "", 44, colour::kSoft);
    Localise(unlockHint, "menu.world_unlock_hint").ApplyValueString(std::to_string(world));
    Text& usableHint = Label(regular, "Hint", {900, 120}, "menu.world_hint", 44, colour::kSoft);
    auto& hints = regular.AddComponent<InteractableLook>();
    hints.button = button;
    hints.whenUsable = usableHint.gameObject();
    hints.whenLocked = unlockHint.gameObject();
    manager.worldSections.emplace_back(regular);

    const int ads = world == 1 ? MainMenuManager::kWorld02Ads : MainMenuManager::kWorld03Ads;
    Object& offer = Panel(section, "WorldSectionAds", {900, 200}, colour::kPanel);
    Text& offerText = Label(offer, "OfferText", {-190, 40}, {460, 100}, "", 38, colour::kWhite, true);
    Localise(offerText, "menu.watch_to_unlock").ApplyValueString(std::to_string(ads));
    Text& counter = Label(offer, "AdsRewardCount", {-190, -58}, {460, 70}, "0/" + std::to_string(ads), 56,
                          colour::kGold, true);
    Button& watch = MakeButton(offer, "WatchAdButton", {260, 0}, {320, 150}, colour::kRose, SpriteShape::Film,
                               "menu.watch", 44);
    AdBadge(watch.gameObject(), {130, 60});
    watch.interactable = false;  // until the availability check finds the device online
    offer.SetActive(false);
    manager.worldSectionsAds.emplace_back(offer);
    manager.worldSectionsAdsButtons.emplace_back(watch);
    (world == 1 ? manager.adsButtonWorld_02 : manager.adsButtonWorld_03) = watch;
    (world == 1 ? manager.adsRewardCountWorld_02 : manager.adsRewardCountWorld_03) = counter;
}

// Dim dots for every screen with a bright one over the current, and a small bobbing arrow at each end.
PageIndicatorTextManager& Indicators(HorizontalScrollSnap& pager, Object& parent, Vec2 position, int count,
                                     float spacing, float arrowX) {
    Object& row = Box(parent, "PageIndicators", position, {spacing * float(count) + 2 * arrowX, 80});
    auto& indicators = pager.gameObject().AddComponent<PageIndicatorTextManager>();
    for (int i = 0; i < count; ++i) {
        const float x = (float(i) - float(count - 1) / 2) * spacing;
        Icon(row, SpriteShape::Circle, {x, 0}, spacing * 0.45f, {1, 1, 1, 0.25f});
        Image& dot = Icon(row, SpriteShape::Circle, {x, 0}, spacing * 0.7f, colour::kGold);
        dot.gameObject().SetName("Indicator_" + std::to_string(i + 1));
        indicators.allPageIndicatorTexts.emplace_back(dot.gameObject());
    }
    Object& arrows = Box(row, "Arrows", {2 * arrowX, 80});
    indicators.pageArrows[0] =
        Icon(arrows, SpriteShape::ArrowLeft, {-arrowX, 0}, 56, colour::kGold).gameObject();
    indicators.pageArrows[1] =
        Icon(arrows, SpriteShape::ArrowRight, {arrowX, 0}, 56, colour::kGold).gameObject();
    return indicators;
}

void NavigationButtons(HorizontalScrollSnap& pager, Object& parent, float y, float x, Vec2 size) {
    pager.prevButton =
        MakeButton(parent, "PreviousButton", {-x, y}, size, colour::kSlate, SpriteShape::ArrowLeft, "")
            .gameObject();
    pager.nextButton =
        MakeButton(parent, "NextButton", {x, y}, size, colour::kSlate, SpriteShape::ArrowRight, "")
            .gameObject();
    pager.gameObject().AddComponent<ToggleNavigationButtons>();
}

void BuildMainPage(Object& canvas, MenuParts& parts) {
    MainMenuManager& manager = *parts.manager;
    CanvasGroup& page = MenuPage(canvas, "MainPage", true);
    manager.allMenuPages.emplace_back(page);
    Backdrop(page.gameObject(), colour::kInk);
    Object* screens = nullptr;
    HorizontalScrollSnap& pager =
        Pager(page.gameObject(), "MainMenuScrollSnap", {0, 60}, {1080, 1560}, screens);
    // Across the whole window, between the options button's strip and the page dots.
    RectTransform& pagerRect = RectOf(pager.gameObject());
    pagerRect.anchorMin = {0, 0};
    pagerRect.anchorMax = {1, 1};
    pagerRect.pivot = {0.5f, 0.5f};
    pagerRect.anchoredPosition = {0, 60};
    pagerRect.sizeDelta = {0, -360};
    manager.mainMenuScrollSnap = pager;
    Object& home = CreateUiObject("HomeScreen", *screens);
    BuildHomeScreen(home, pager, parts);
    for (int w = 0; w < kMaxWorlds; ++w) {
        Object& screen = CreateUiObject("WorldScreen_" + std::to_string(w + 1), *screens);
        BuildWorldScreen(screen, w, manager);
    }
    auto& indicators = Indicators(pager, page.gameObject(), {0, -830}, kMaxWorlds + 1, 70, 220);
    AnchorToBottom(RectOf(indicators.allPageIndicatorTexts[0]->transform().parent()->gameObject()), 130);
    const Ref<PageIndicatorTextManager> ref(indicators);
    pager.onPageChange.AddListener([ref](int) {
        if (PageIndicatorTextManager* i = ref.get()) i->OnIndicatorUpdate();
    });
    NavigationButtons(pager, page.gameObject(), -830, 420, {180, 150});
    AnchorToBottom(RectOf(*pager.prevButton), 130);
    AnchorToBottom(RectOf(*pager.nextButton), 130);
}

// A popup's panel: its rows stack from `top` down, the last row (its choice) kept `bottom` from the foot.
Object& PopupPanel(Object& root, Vec2 size, float top, float bottom, float gap) {
    Object& panel = Panel(root, "Panel", size, kPopupPanel);
    Arrangement column;
    column.padding = {0, 0, top, bottom};
    column.gap = gap;
    AddLayout(panel, column);
    return panel;
}

void BuildResetPopup(Object& canvas, MainMenuManager& manager) {
    Object& root = Screen(canvas, "ResetGameDataPopup");
    Backdrop(root, colour::kDim);
    Object& panel = PopupPanel(root, {920, 760}, 70, 65, 20);
    Label(panel, "Title", {860, 120}, "menu.reset_title", 72, colour::kRose, true);
    Label(panel, "Body", {820, 220}, "menu.reset_body", 44, colour::kSoft);
    Spacer(panel);
    auto& popup = root.AddComponent<ResetGameDataPopup>();
    Object& choice = ButtonRow(panel, "Choice", 170, 40);
    popup.declineButton = PointsBack(MakeButton(choice, "DeclineButton", {390, 170}, colour::kSlate,
                                                SpriteShape::ArrowLeft, "menu.reset_keep", 48));
    popup.confirmButton = MakeButton(choice, "ConfirmButton", {390, 170}, colour::kRose, SpriteShape::Retry,
                                     "menu.reset_confirm", 48);
    ApplyLayout(panel);
    manager.resetDataPopupObject = root;
}

void BuildLegalTerms(Object& canvas, MainMenuManager& manager) {
    Object& root = Screen(canvas, "LegalTermsPanel");
    Backdrop(root, {0.03f, 0.04f, 0.09f, 0.9f});
    Object& panel = PopupPanel(root, {940, 1280}, 60, 110, 20);
    Label(panel, "Title", {880, 120}, "menu.legal_title", 72, colour::kGold, true);
    Label(panel, "Body", {820, 340}, "menu.legal_body", 44, colour::kSoft);
    auto& terms = root.AddComponent<LegalTermsPanelScript>();
    terms._privacyPolicyButton = MakeButton(panel, "PrivacyPolicyButton", {760, 150}, colour::kSlate,
                                            SpriteShape::Check, "menu.privacy_policy", 46);
    terms._termsOfServiceButton = MakeButton(panel, "TermsOfServiceButton", {760, 150}, colour::kSlate,
                                             SpriteShape::Check, "menu.terms_of_service", 46);
    Spacer(panel);
    Object& choice = ButtonRow(panel, "Choice", 180, 40);
    terms.declineLegalTermsButton = MakeButton(choice, "DeclineButton", {390, 180}, colour::kRose,
                                               SpriteShape::Count, "menu.legal_decline", 52);
    terms.acceptLegalTermsButton = MakeButton(choice, "AcceptButton", {390, 180}, colour::kGreen,
                                              SpriteShape::Count, "menu.legal_accept", 52);
    terms.acceptLegalTermsButton->takesFirstFocus = true;
    ApplyLayout(panel);
    manager.legalTermsCanvasObject = root;
}

// A page over the menu opened by a button, closed by its back button or the back key.
void OverlayPage(Button& opener, Object& pageObject, Button& back, std::function<void()> refresh) {
    const Ref<Object> page(pageObject);
    opener.onClick.AddListener([page, refresh] {
        Object* p = page.get();
        if (!p) return;
        p->SetActive(true);
        if (refresh) refresh();
        PlayClickSound();
        if (auto* router = AndroidBackButtonSubscriptionHolder::Instance())
            router->SubscribeOnBackButton(BackAction(
                [page] {
                    if (Object* o = page.get()) o->SetActive(false);
                },
                *p));
    });
    back.onClick.AddListener([page] {
        if (Object* p = page.get()) p->SetActive(false);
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
    MenuParts parts;
    parts.manager = &managerObject.AddComponent<MainMenuManager>();
    MainMenuManager& manager = *parts.manager;

    Canvas& canvas = CreateCanvas("MainMenuCanvas", 0);
    Object& root = canvas.gameObject();
    root.SetActive(false);
    // Sibling order is drawing order: the options button sits over the main and level pages, under the
    // options page and the popups.
    BuildMainPage(root, parts);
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
