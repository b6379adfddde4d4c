// The artefact-found popup in the gameplay scene: the artefact's own picture and name, and whether it is
// a first find, shown when the pickup is touched; it lets taps through to the road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "game/gameplay/ArtefactPickupScript.h"
#include "game/gameplay/ArtefactsManagementScript.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/LevelProgressStatsUIScript.h"
#include "game/gameplay_ui/LostRunCue.h"
#include "game/gameplay_ui/OnLevelCompleteInfo.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "tests/scenarios/MenuFixture.h"

namespace tapway::scenario {
namespace {

int ShownIndex(const std::vector<engine::Ref<engine::Object>>& objects) {
    int shown = -1;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i] && objects[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
    return shown;
}

// Touches the chapter's artefact: it is moved onto the standing character.
void TouchArtefact(ScreensWorld& world) {
    engine::Object* artefact = world.manager().placedArtefact();
    ASSERT_NE(artefact, nullptr);
    artefact->transform().SetPosition(world.position());
    world.Frames(3);
}

TEST(ArtefactPopup, ShowsTheFoundArtefactsPictureNameAndFirstFind) {
    const struct {
        bool foundBefore;
        int status;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.foundBefore ? "found before" : "first find");
        ScreensWorld world(ShortLevel());
        // Chapter 5 of world 2 places artefact 5 (index 4).
        world.store().CurrentGlobalData.ArtefactsLockState[4] = c.foundBefore ? 1 : 0;
        world.Load(2, 5, 1);
        ArtefactsManagementScript& artefacts = *world.manager().ArtefactsManager;
        ASSERT_FALSE(artefacts.artefactPopupWindow->activeSelf());
        TouchArtefact(world);
        ASSERT_TRUE(artefacts.artefactPopupWindow->activeSelf());
        EXPECT_EQ(world.store().CurrentGlobalData.ArtefactsLockState[4], 1);
        std::vector<engine::Ref<engine::Object>> pictures;
        for (engine::Transform* child : artefacts.artefactPopupImage->transform().children())
            pictures.emplace_back(&child->gameObject());
        ASSERT_EQ(pictures.size(), 9u);
        EXPECT_EQ(ShownIndex(pictures), 4);
        EXPECT_EQ(artefacts.artefactsPopupInfo[4].ArtefactSprite.get(), pictures[4].get());
        EXPECT_EQ(ShownIndex(artefacts.artefactNameTextsStatic), 4);
        EXPECT_EQ(ShownIndex({artefacts.artefactStatusStaticTexts.begin(),
                              artefacts.artefactStatusStaticTexts.end()}),
                  c.status);
        auto* group = artefacts.artefactPopupWindow->GetComponent<engine::ui::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->blocksRaycasts) << "taps go on reaching the road";
        artefacts.ForceCloseArtefactPopup();
        EXPECT_FALSE(artefacts.artefactPopupWindow->activeSelf());
    }
}

struct Control {
    std::string path;
    engine::ui::Rect rect;
};

// Every button, text and framed panel under `root`, shown or not, in screen pixels.
void CollectControls(engine::Transform& root, const std::string& path, const engine::Object* skip,
                     std::vector<Control>& out) {
    engine::Object& o = root.gameObject();
    const std::string here = path + "/" + o.name();
    if (&o == skip) return;
    if (o.GetComponent<engine::ui::Button>() || o.GetComponent<engine::ui::Text>() || o.name() == "Panel")
        out.push_back({here, engine::ui::RectOf(o).ScreenRect()});
    for (engine::Transform* child : root.children()) CollectControls(*child, here, skip, out);
}

void ExpectClear(const engine::ui::Rect& popup, engine::Object& screen,
                 const engine::Object* skip = nullptr) {
    std::vector<Control> controls;
    CollectControls(screen.transform(), "", skip, controls);
    ASSERT_FALSE(controls.empty()) << screen.name();
    for (const Control& c : controls)
        EXPECT_TRUE(popup.Intersect(c.rect).empty())
            << c.path << " (" << c.rect.min.x << "," << c.rect.min.y << " - " << c.rect.max.x << ","
            << c.rect.max.y << ") lies under the popup";
}

// Picked up, then the run lost: the popup lives on over the failed screen and the start screen after a
// retry, so it must stand where no screen (nor the heads-up display) has a title or a button.
TEST(ArtefactPopup, StandsClearOfEveryScreensControlsAndInsideTheWindow) {
    const struct { int width, height; } sizes[] = {{540, 960}, {1280, 720}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ScreensWorld world(ShortLevel());
        engine::Screen::SetSize(size.width, size.height);
        world.Load(2, 5, 1);
        GameManager& manager = world.manager();
        ArtefactsManagementScript& artefacts = *manager.ArtefactsManager;
        world.StartRun();
        TouchArtefact(world);
        ASSERT_TRUE(artefacts.artefactPopupWindow->activeSelf());
        world.player().transform().SetPosition(world.position() + engine::Vec3(0, -2, 0));
        LevelFailedPopupScript& failed = *manager.levelFailedPopupScript;
        ASSERT_TRUE(world.RunUntil([&] { return failed.gameObject().activeSelf(); }, 3));
        ASSERT_TRUE(artefacts.artefactPopupWindow->activeSelf()) << "the popup outlives the lost run";

        const engine::ui::Rect popup = engine::ui::RectOf(*artefacts.artefactPopupWindow).ScreenRect();
        EXPECT_GE(popup.min.x, 0);
        EXPECT_GE(popup.min.y, 0);
        EXPECT_LE(popup.max.x, float(size.width));
        EXPECT_LE(popup.max.y, float(size.height));
        StartGameplayScreen& start = *world.engine().FindObjectOfType<StartGameplayScreen>(true);
        ExpectClear(popup, failed.gameObject());
        ExpectClear(popup, manager.onLevelCompleteInfoUI->gameObject());
        ExpectClear(popup, manager.chapterFinishedPopupScript->gameObject());
        // The start screen's tap area is the whole screen, under everything by design.
        ExpectClear(popup, start.gameObject(), &start.tapToPlayButton->gameObject());
        ExpectClear(popup, manager.levelProgressStatsScript->gameObject());
        ExpectClear(popup, manager.pauseButton->gameObject());
        engine::Object* currency = world.engine().Find("CurrencyDisplay");
        ASSERT_NE(currency, nullptr);
        ExpectClear(popup, *currency);
    }
}

}  // namespace
}  // namespace tapway::scenario
