// The artefact-found popup in the gameplay scene: the artefact's own picture and name, and whether it is
// a first find, shown when the pickup is touched; it lets taps through to the road.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/gameplay/ArtefactPickupScript.h"
#include "game/gameplay/ArtefactsManagementScript.h"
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

}  // namespace
}  // namespace tapway::scenario
