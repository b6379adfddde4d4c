/*
 * Builds the chapter-finished screen under the given canvas and connects it to its script. The
 * widgets go into one column from top to bottom, and those the script drives are stored in its
 * fields as they are made. Titles and gold stars start inactive, so the screen shows neither until
 * something activates them. Layout is applied once the tree is complete, and the script is then
 * handed out through `out`.
 */
#include "game/gameplay_ui/ChapterFinishedPopupView.h"

#include <string>

#include "engine/ui/Ui.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/PopupPanel.h"
#include "game/localisation/Localise.h"

namespace tapway {

using namespace engine;
using namespace engine::ui;
using namespace widgets;

void BuildChapterFinishedPopup(Object& canvas, GameplayScreens& out) {
    Object& root = Screen(canvas, "ChapterFinishedPopup");
    auto& popup = root.AddComponent<ChapterFinishedPopupScript>();
    Object& panel = DimmedPanel(root, {940, 1120}, 60);
    Arrangement column;
    column.padding = {0, 0, 65, 50};
    AddLayout(panel, column);

    // One of the two titles shows, in the same place.
    Object& titles = Slot(panel, "Titles", {880, 130});
    Text& chapterTitle = Label(titles, "ChapterFinishedText", {880, 130}, "", 64, colour::kGold, true);
    Text& worldTitle = Label(titles, "WorldFinishedText", {880, 130}, "", 64, colour::kGold, true);
    popup.chapterFinishedText = Localise(chapterTitle, "chapter.complete");
    popup.worldFinishedText = Localise(worldTitle, "world.complete");
    chapterTitle.gameObject().SetActive(false);
    worldTitle.gameObject().SetActive(false);
    Gap(panel, 30);
    Icon(panel, SpriteShape::Trophy, 150, colour::kSoft);

    // The middle star larger and higher than its neighbours.
    Arrangement starRow;
    starRow.kind = LayoutKind::Row;
    starRow.gap = 40;
    Object& stars = Group(panel, "Stars", starRow, std::nullopt, {0, 250});
    for (int k = 0; k < 3; ++k) {
        const float size = k == 1 ? 230.0f : 190.0f;
        Object& slot = Slot(stars, "Star" + std::to_string(k + 1), {size, size});
        // In the 250-high row the 230 star has 20 units to spare and the 190 ones have 60; the
        // opposite align values take up that slack at opposite edges.
        ItemOf(slot).portrait.align.y = k == 1 ? 1.0f : 0.0f;
        // A faint star stays under each gold one at the same size, so a star that is not lit still
        // shows its place.
        Icon(slot, SpriteShape::Star, size, {1, 1, 1, 0.18f});
        Image& lit = Icon(slot, SpriteShape::Star, size, colour::kGold);
        lit.gameObject().SetName("ActiveStar" + std::to_string(k + 1));
        lit.gameObject().SetActive(false);
        popup.allActiveStarsObjs[size_t(k)] = lit.gameObject();
    }
    Gap(panel, 50);
    Label(panel, "ShareTitle", {800, 70}, "chapter.stars_earned", 44, colour::kSoft, true);
    Gap(panel, 15);
    popup.levelsProgressFillBar = FillBar(panel, "LevelsProgress", {760, 60}, colour::kGold);
    Spacer(panel);
    popup.continueButton = MakeButton(panel, "ContinueButton", {600, 180}, colour::kGreen, SpriteShape::Play,
                                      "chapter.continue", 60);
    ApplyLayout(root);
    out.chapterFinishedPopupScript = popup;
}

}  // namespace tapway
