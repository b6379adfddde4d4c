/*
 * Builds the menu's first page as a tree of objects and passes its controls to the manager, with
 * three home-screen pointers going back to the caller. BuildMainPage creates the pager, then the
 * home screen, then one screen per world, and last the navigation row under them. That order
 * counts: a screen's place under the pager is its page number, and the world screens append to the
 * manager's lists in world order. World 0 leaves early and adds nothing to the section and
 * advertisement lists. Both callbacks hold Refs and test them before use.
 */
#include "game/menu/MainPageView.h"

#include <optional>
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/app/ClickSound.h"
#include "game/content/looks/WorldPalette.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/core/GlobalData.h"
#include "game/localisation/LanguageChangerText.h"
#include "game/localisation/Localise.h"
#include "game/menu/InteractableLook.h"
#include "game/menu/PageIndicatorsView.h"
#include "game/menu/WorldPicture.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

// Fills all three fields of `parts`. PLAY is left out of it because its click is wired here, while
// the two page buttons get no handler in this function.
void BuildHomeScreen(Object& screen, HorizontalScrollSnap& pager, MainPageView& parts) {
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
    // Copied before the kind and gap change, so the upright arrangement keeps its gap of 30 and
    // the landscape row gets 160.
    Arrangement beside = stacked;
    beside.kind = LayoutKind::Row;
    beside.gap = 160;
    Object& body = Group(screen, "Body", stacked, beside);
    ItemOf(body).portrait.stretch = false;
    Object& art = Panel(body, "HomeArt", {760, 520}, colour::kPanel);
    // World 0 stands for the game here. At 720 by 480 in a panel of 760 by 520, the panel shows as
    // a rim of 20 on each side.
    BuildWorldPicture(art, 0, {720, 480});
    parts.homePicture = &art;
    Arrangement buttonsColumn;
    buttonsColumn.gap = 20;
    Object& buttons = Group(body, "Buttons", buttonsColumn);
    ItemOf(buttons).portrait.stretch = false;
    Button& play =
        MakeButton(buttons, "PlayButton", {640, 200}, colour::kGreen, SpriteShape::Play, "menu.play", 72);
    // The handler keeps a Ref instead of the reference and asks it at every click. Once the pager
    // is gone, a click still sounds but moves nothing.
    const Ref<HorizontalScrollSnap> snap(pager);
    play.onClick.AddListener([snap] {
        // Page 0 is this home screen, so page 1 is the first world's.
        if (HorizontalScrollSnap* s = snap.get()) s->GoToScreen(1, true);
        PlayClickSound();
    });
    Arrangement pair;
    pair.kind = LayoutKind::Row;
    pair.gap = 40;
    // Two buttons of 300 and the gap of 40 make 640, the width of PLAY above them.
    Object& pages = Group(buttons, "Pages", pair);
    ItemOf(pages).portrait.stretch = false;
    parts.artefactsButton = &MakeButton(pages, "ArtefactsButton", {300, 200}, colour::kViolet,
                                        SpriteShape::Trophy, "menu.artefacts", 38);
    parts.charactersButton = &MakeButton(pages, "CharactersButton", {300, 200}, colour::kBlue,
                                         SpriteShape::Cart, "menu.characters", 38);
}

// `world` counts from 0, while the names, the texts and the localisation keys count from 1: world
// 0 reads as 1 and takes menu.world_name_1. The card's button and the chapter text are registered
// for every world, the sections and the offer for those after the first.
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
    // The picture above, the badge on the card's own strip below it; a veil over both while it is locked.
    Object& card = button.gameObject();
    Arrangement cardColumn;
    cardColumn.padding = {0, 0, 18, 0};
    cardColumn.gap = 18;
    cardColumn.align = 0;
    AddLayout(card, cardColumn);
    // The picture comes to 864 by 684. With 18 above it, 18 below it and the badge of 120 the
    // column uses 840 of the card's 860, so a change to one of these numbers must be made up in
    // the others.
    BuildWorldPicture(card, world, {cardSize.x - 36, cardSize.y - 176});
    Object& playBadge = Panel(card, "PlayBadge", {440, 120}, colour::kGreen);
    Arrangement badgeRow;
    badgeRow.kind = LayoutKind::Row;
    badgeRow.padding = Padding::Sides(30, 0);
    AddLayout(playBadge, badgeRow);
    Icon(playBadge, SpriteShape::Play, 80);
    Label(playBadge, "Text", ItemSpec{.size = {0, 120}, .weight = 1}, "menu.choose_level", 48, colour::kWhite,
          true);
    Object& lockedLook =
        FlatRect(card, "Locked", {0, 0}, cardSize - Vec2(36, 36), {0.03f, 0.04f, 0.09f, 0.62f});
    // Without this the column would stack the veil under the badge. Kept out of it, the veil stays
    // centred on the card at 864 by 824, which leaves a rim of 18 uncovered on every side.
    ItemOf(lockedLook).ignoreLayout = true;
    Arrangement lockedColumn;
    lockedColumn.padding = {0, 0, 262, 0};
    lockedColumn.gap = 25;
    lockedColumn.align = 0;
    AddLayout(lockedLook, lockedColumn);
    Icon(lockedLook, SpriteShape::Lock, 220, colour::kSoft);
    Label(lockedLook, "Text", {800, 90}, "menu.locked", 64, colour::kSoft, true);
    ApplyLayout(card);
    auto& look = button.gameObject().AddComponent<InteractableLook>();
    look.button = button;
    look.whenUsable = playBadge;
    look.whenLocked = lockedLook;
    manager.allWorldButtons.emplace_back(button);

    Arrangement footerStack = stack;
    footerStack.gap = 20;
    Object& footer = Group(screen, "Footer", footerStack, std::nullopt, {900, 300});
    Text& chapter = Label(footer, "ChapterText", {900, 80}, "", 60, colour::kWhite, true);
    // No value is applied here, unlike the title's world number. The manager receives the
    // localised text itself and can fill in the progress.
    manager.allChapterTexts.emplace_back(Localise(chapter, "menu.chapter_progress"));

    // The first world has no unlock hint and no offer. Leaving here means the section lists start
    // with world 1, so a world's entry there sits one place earlier than in allWorldButtons.
    if (world == 0) {
        Gap(footer, 50);
        Label(footer, "Hint", {900, 80}, "menu.world_hint", 44, colour::kSoft);
        return;
    }
    // The regular panel, and the panel that offers the world for rewarded advertisements, in one place.
    Object& section = Slot(footer, "Sections", {900, 200});
    Object& regular = Box(section, "WorldSection", {900, 200});
    Text& unlockHint = Label(regular, "UnlockHint", {900, 120}, "", 44, colour::kSoft);
    // The zero-based index is also the shown number of the world before this one: world 1 is
    // titled 2, and its hint names 1.
    Localise(unlockHint, "menu.world_unlock_hint").ApplyValueString(std::to_string(world));
    Text& usableHint = Label(regular, "Hint", {900, 120}, "menu.world_hint", 44, colour::kSoft);
    auto& hints = regular.AddComponent<InteractableLook>();
    // The hints follow the card's button, not one of their own, so the card and its hint answer to
    // the same state.
    hints.button = button;
    hints.whenUsable = usableHint.gameObject();
    hints.whenLocked = unlockHint.gameObject();
    manager.worldSections.emplace_back(regular);

    // Only worlds 1 and 2 are told apart, here and in the two assignments at the end: whatever is
    // not 1 takes the third world's count and handles.
    const int ads = world == 1 ? MainMenuManager::kWorld02Ads : MainMenuManager::kWorld03Ads;
    // The offer's words, then its button: the row mirrors right to left.
    Object& offer = Panel(section, "WorldSectionAds", {900, 200}, colour::kPanel);
    Arrangement offerRow;
    offerRow.kind = LayoutKind::Row;
    offerRow.padding = Padding::Sides(30, 0);
    // The row fills the panel's width exactly: 30 + 460 + 60 + 320 + 30 = 900. A wider button must
    // take its room from the words.
    offerRow.gap = 60;
    AddLayout(offer, offerRow);
    Arrangement wordsColumn;
    wordsColumn.padding = {0, 0, 10, 0};
    wordsColumn.gap = 13;
    wordsColumn.align = 0;
    Object& words = Group(offer, "Words", wordsColumn, std::nullopt, {460, 200});
    Text& offerText = Label(words, "OfferText", {460, 100}, "", 38, colour::kWhite, true);
    Localise(offerText, "menu.watch_to_unlock").ApplyValueString(std::to_string(ads));
    // The total is written into the text at once, so the label is complete before any
    // advertisement has been watched.
    Text& counter =
        Label(words, "AdsRewardCount", {460, 70}, "0/" + std::to_string(ads), 56, colour::kGold, true);
    Button& watch =
        MakeButton(offer, "WatchAdButton", {320, 150}, colour::kRose, SpriteShape::Film, "menu.watch", 44);
    ApplyLayout(offer);
    AdBadge(watch.gameObject(), {130, 60});
    watch.interactable = false;  // until the availability check finds the device online
    // The offer covers the same 900 by 200 as the regular section, so it starts inactive and
    // leaves the regular one in view.
    offer.SetActive(false);
    manager.worldSectionsAds.emplace_back(offer);
    manager.worldSectionsAdsButtons.emplace_back(watch);
    (world == 1 ? manager.adsButtonWorld_02 : manager.adsButtonWorld_03) = watch;
    (world == 1 ? manager.adsRewardCountWorld_02 : manager.adsRewardCountWorld_03) = counter;
}

}  // namespace

MainPageView BuildMainPage(Object& canvas, MainMenuManager& manager) {
    MainPageView parts;
    CanvasGroup& page = MenuPage(canvas, "MainPage", true);
    manager.allMenuPages.emplace_back(page);
    Object& root = page.gameObject();
    Backdrop(root, colour::kInk);
    // The pager across the whole window between the options button's strip and the bottom row of the
    // page dots between the previous and next buttons.
    Arrangement column;
    column.padding = {0, 0, 120, 55};
    AddLayout(root, column);
    // BuildPager sets this through its reference parameter, so it may be dereferenced only after
    // that call.
    Object* screens = nullptr;
    HorizontalScrollSnap& pager = BuildPager(root, "MainMenuScrollSnap", screens);
    // The pager takes the height that the fixed pieces leave: the paddings of 120 and 55, the gap
    // of 35 and the row of 150.
    ItemOf(pager.gameObject()).portrait.weight = 1;
    manager.mainMenuScrollSnap = pager;
    // Must come before the worlds, because PLAY goes to page 1 and expects the first world there.
    Object& home = CreateUiObject("HomeScreen", *screens);
    BuildHomeScreen(home, pager, parts);
    for (int w = 0; w < kMaxWorlds; ++w) {
        Object& screen = CreateUiObject("WorldScreen_" + std::to_string(w + 1), *screens);
        BuildWorldScreen(screen, w, manager);
    }
    Gap(root, 35);
    // The pages run left to right in every language, so their buttons and dots do too.
    Arrangement bottomRow;
    bottomRow.kind = LayoutKind::Row;
    bottomRow.padding = Padding::Sides(30, 0);
    Object& bottom = Group(root, "Navigation", bottomRow);
    bottom.GetComponent<LayoutGroup>()->mirrorsForRightToLeft = false;
    ItemOf(bottom).portrait = {.size = {0, 150}};
    // Both buttons go into the same row, so for now next stands directly after previous.
    BuildNavigationButtons(pager, bottom, bottom, {180, 150});
    Spacer(bottom);
    // One dot more than there are worlds, for the home screen.
    auto& indicators = BuildPageIndicators(pager, bottom, kMaxWorlds + 1, 70, 220);
    Spacer(bottom);
    // Moves next behind the dots and the second spacer. The row then reads previous, spacer, dots,
    // spacer, next, with the dots held in the middle.
    pager.nextButton->transform().SetAsLastSibling();
    const Ref<PageIndicatorTextManager> ref(indicators);
    // The page number is dropped because OnIndicatorUpdate takes no argument.
    pager.onPageChange.AddListener([ref](int) {
        if (PageIndicatorTextManager* i = ref.get()) i->OnIndicatorUpdate();
    });
    // Runs last, when all the children exist and next has its final place in the row.
    ApplyLayout(root);
    return parts;
}

}  // namespace tapway
