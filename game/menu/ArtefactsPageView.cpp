/*
 * Builds the artefacts page under a given parent and returns its script together with its back
 * button. Widgets are created from the top down, and the page script is handed references to the
 * points text, the progress bar and each tile's script as they appear. Each tile holds two
 * alternative looks, and the layout is applied once the tree is complete.
 */
#include "game/menu/ArtefactsPageView.h"

#include <string>

#include "game/content/ui/ScreenWidgets.h"
#include "game/localisation/Localise.h"
#include "game/menu/ArtefactPicture.h"

namespace tapway {

using namespace engine::ui;
using namespace widgets;

namespace {

// A tile's two looks, found and not yet found, one shown at a time: the picture over the name.
void BuildArtefactTile(engine::Object& tile, int index, ArtefactObjectScript& script) {
    // Both looks share this column. The picture, gap and name take 230 + 17 + 56 = 303, and the
    // padding of 20 makes 323 of the 330 available, so a taller name box or picture needs a taller
    // tile.
    Arrangement column;
    column.padding = {0, 0, 20, 0};
    column.gap = 17;
    column.align = 0;
    for (const bool found : {true, false}) {
        engine::Object& look = Box(tile, found ? "Found" : "NotFound", {290, 330});
        AddLayout(look, column);
        BuildArtefactPicture(Box(look, "Picture", {230, 230}), "Picture", index, 230, found);
        Label(look, "Name", {280, 56}, found ? ArtefactNameKey(index) : "menu.artefact_unknown", 36,
              found ? colour::kGold : colour::kSoft, true);
        // Both looks start inactive, so a fresh tile shows just its panel until one of them is
        // activated through the references stored below.
        look.SetActive(false);
        (found ? script.ArtefactUnlocked : script.ArtefactLocked) = look;
    }
}

}  // namespace

ArtefactsPageView BuildArtefactsPage(engine::Object& parent) {
    // Upright: the points and the progress over the three rows of artefacts. In a landscape window the
    // points and the progress stand beside the artefacts.
    Arrangement wide;
    wide.padding = {0, 0, 50, 60};
    wide.align = 0;
    // PageFrame receives this pointer to fill in; the return statement dereferences it.
    Button* back = nullptr;
    engine::Object& root = PageFrame(parent, "ArtefactsPage", "menu.artefacts_title", back, wide);
    auto& page = root.AddComponent<ArtefactsPageScript>();
    Spacer(root);
    Gap(root, 40);
    Arrangement stacked;
    stacked.gap = 60;
    Arrangement beside;
    beside.kind = LayoutKind::Row;
    beside.gap = 120;
    engine::Object& body = Group(root, "Body", stacked, beside);
    ItemOf(body).portrait.stretch = false;

    engine::Object& summary = Group(body, "Summary", Arrangement{});
    ItemOf(summary).portrait.stretch = false;
    engine::Object& points = Panel(summary, "Points", {760, 110}, colour::kPanel);
    Arrangement pointsRow;
    pointsRow.kind = LayoutKind::Row;
    pointsRow.padding = {18, 30, 0, 0};
    pointsRow.gap = 12;
    AddLayout(points, pointsRow);
    Icon(points, SpriteShape::Trophy, 80, colour::kGold);
    // One line, clear of the trophy, even for the capped "+999999999".
    Text& pointsText =
        Caption(points, "AchivPointsText", ItemSpec{.size = {0, 100}, .weight = 1, .stretch = false}, "", 48,
                colour::kWhite, true);
    page.achivPointsText = Localise(pointsText, "menu.artefact_points");
    Gap(summary, 25);
    Label(summary, "FoundTitle", {760, 60}, "menu.artefacts_found", 40, colour::kSoft, true);
    Gap(summary, 5);
    page.progressOverviewFillBar = FillBar(summary, "ProgressOverview", {760, 50}, colour::kGold);

    Arrangement grid;
    grid.kind = LayoutKind::Grid;
    grid.columns = 3;
    // Matches the width of the tile panels below. Three columns and two gaps come to 3 * 290 + 2 *
    // 30 = 930.
    grid.cellWidth = 290;
    grid.gap = 30;
    engine::Object& tiles = Group(body, "Artefacts", grid);
    for (int i = 0; i < ArtefactsPageScript::kArtefacts; ++i) {
        // Object names count from 1 while the artefact index counts from 0, so index 0 is
        // "Artefact_1". The scripts are stored in index order.
        engine::Object& tile = Panel(tiles, "Artefact_" + std::to_string(i + 1), {290, 330}, colour::kPanel);
        auto& script = tile.AddComponent<ArtefactObjectScript>();
        BuildArtefactTile(tile, i, script);
        page.allArtefactsScripts.emplace_back(script);
    }
    Gap(root, 65);
    Label(root, "Hint", {900, 80}, "menu.artefacts_hint", 40, colour::kSoft);
    Spacer(root);
    ApplyLayout(root);
    return {page, *back};
}

}  // namespace tapway
