#include "game/menu/ArtefactsPageView.h"

#include <string>

#include "game/content/ui/ScreenWidgets.h"
#include "game/localisation/Localise.h"
#include "game/menu/ArtefactPicture.h"

namespace tapway {

using namespace engine::ui;
using namespace widgets;

ArtefactsPageView BuildArtefactsPage(engine::Object& parent) {
    Button* back = nullptr;
    engine::Object& root = PageFrame(parent, "ArtefactsPage", "menu.artefacts_title", back);
    auto& page = root.AddComponent<ArtefactsPageScript>();

    engine::Object& points = Panel(root, "Points", {0, 590}, {760, 110}, colour::kPanel);
    Icon(points, SpriteShape::Trophy, {-322, 0}, 80, colour::kGold);
    // One line, clear of the trophy, even for the capped "+999999999".
    Text& pointsText = Caption(points, "AchivPointsText", {40, 0}, {620, 100}, "", 48, colour::kWhite, true);
    page.achivPointsText = Localise(pointsText, "menu.artefact_points");
    Label(root, "FoundTitle", {0, 480}, {760, 60}, "menu.artefacts_found", 40, colour::kSoft, true);
    page.progressOverviewFillBar = FillBar(root, "ProgressOverview", {0, 420}, {760, 50}, colour::kGold);

    for (int i = 0; i < ArtefactsPageScript::kArtefacts; ++i) {
        const engine::Vec2 at{float(i % 3 - 1) * 320, 170 - float(i / 3) * 360};
        engine::Object& tile =
            Panel(root, "Artefact_" + std::to_string(i + 1), at, {290, 330}, colour::kPanel);
        auto& script = tile.AddComponent<ArtefactObjectScript>();
        for (const bool found : {true, false}) {
            engine::Object& look = Box(tile, found ? "Found" : "NotFound", {290, 330});
            engine::Object& frame = Box(look, "Picture", {0, 30}, {230, 230});
            BuildArtefactPicture(frame, "Picture", i, 230, found);
            Label(look, "Name", {0, -130}, {280, 56}, found ? ArtefactNameKey(i) : "menu.artefact_unknown",
                  36, found ? colour::kGold : colour::kSoft, true);
            look.SetActive(false);
            (found ? script.ArtefactUnlocked : script.ArtefactLocked) = look;
        }
        page.allArtefactsScripts.emplace_back(script);
    }
    Label(root, "Hint", {0, -820}, {900, 80}, "menu.artefacts_hint", 40, colour::kSoft);
    return {page, *back};
}

}  // namespace tapway
