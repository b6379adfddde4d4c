// What the renderer draws and in which order, decided before any GL: culling by the view and by the fog,
// opaque meshes near to far, transparent ones back to front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

// Gives each test its own engine with one camera and fog from 5 to 15. RenderSettings is static
// and shared by all tests in the process, so it is reset both before and after.
struct RenderPassesTest : testing::Test {
    Engine engine;
    Camera* camera = nullptr;

    void SetUp() override {
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogStartDistance = 5;
        RenderSettings::fogEndDistance = 15;
        RenderSettings::fogColor = {0.7f, 0.8f, 0.9f, 1};
        Object& o = engine.CreateObject("camera");
        camera = &o.AddComponent<Camera>();  // at the origin, looking along +z
        // The background matches the fog, so a surface wholly lost in fog looks just like what is
        // behind it. The tests that expect a fogged box to be left out depend on this.
        camera->backgroundColor = RenderSettings::fogColor;
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Returns a reference to a component the engine owns; it is good until that object is
    // destroyed and a frame has run.
    MeshRenderer& Box(const std::string& name, const Vec3& at, MaterialPtr material) {
        Object& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        return o.AddComponent<MeshRenderer>(meshes::Box(), std::move(material));
    }
    // Follows the renderer pointers in the items, so call it while the drawn objects still exist.
    std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& i : items) out.push_back(i.renderer->gameObject().name());
        return out;
    }
    DrawLists Collect(FrameStats& stats) {
        DrawLists lists;
        // The view is taken from the camera on every call, so changes a test makes to the camera
        // count from its next Collect.
        lists.Collect(engine, SceneView::Of(*camera), stats);
        return lists;
    }
};

TEST_F(RenderPassesTest, OpaqueDrawsGoNearToFarTransparentOnesFarToNear) {
    // Created in the order 12, 4, 8, so neither creation order nor its reverse gives the expected
    // near to far result.
    Box("far", {0, 0, 12}, Material::Make({1, 0, 0, 1}));
    Box("near", {0, 0, 4}, Material::Make({0, 1, 0, 1}));
    Box("middle", {0.5f, 0, 8}, Material::Make({0, 0, 1, 1}));
    // An alpha of 0.5 is what sends these two to the transparent list.
    Box("glass near", {0, 1, 6}, Material::Make({1, 1, 1, 0.5f}));
    Box("glass far", {0, 1, 10}, Material::Make({1, 1, 1, 0.5f}));
    Box("behind", {0, 0, -5}, Material::Make({1, 1, 1, 1}));
    FrameStats stats;
    const DrawLists lists = Collect(stats);
    EXPECT_EQ(Names(lists.opaque), (std::vector<std::string>{"near", "middle", "far"}));
    EXPECT_EQ(Names(lists.transparent), (std::vector<std::string>{"glass far", "glass near"}));
    // Only the box at z = -5 is outside the view. The farthest box in view starts at 11.5, short
    // of the fog's end at 15, so none counts as fogged.
    EXPECT_EQ(stats.culled, 1);
    EXPECT_EQ(stats.fogged, 0);
}

// Fog from 5 to 15; a unit box at the given distance. Left out only when it cannot show.
struct FogCase {
    const char* what;
    // Distance to the box's centre; its nearest face is half a unit closer.
    float distance;
    bool backgroundIsFog;
    bool materialFog;
    bool additive;
    bool unfoggedFarToo;  // an unfogged box in view past the fog's end as well
    Camera::ClearFlags clear;
    // The expected FrameStats::fogged: 1 when the box is left out, 0 when it must be drawn.
    int fogged;
};

TEST_F(RenderPassesTest, SurfacesWhollyPastTheFogAreLeftOutOnlyWhereTheyCannotShow) {
    // The nearest face decides: at 30 it is 29.5 away and past the fog, at 15.4 it is 14.9 away
    // and still shows slightly. Past the fog an opaque box is a patch of fog colour, so it may go
    // only if the same colour lies behind it. Added light fades to nothing there, so its
    // background does not matter.
    const FogCase cases[] = {
        {"past the fog, on the fog's colour", 30, true, true, false, false, Camera::ClearFlags::SolidColor,
         1},
        {"reaching back into the fog", 15.4f, true, true, false, false, Camera::ClearFlags::SolidColor, 0},
        {"on another background", 30, false, true, false, false, Camera::ClearFlags::SolidColor, 0},
        {"on the sky", 30, true, true, false, false, Camera::ClearFlags::Sky, 0},
        {"a material without fog", 30, true, false, false, false, Camera::ClearFlags::SolidColor, 0},
        {"hiding an unfogged one behind", 30, true, true, false, true, Camera::ClearFlags::SolidColor, 0},
        {"added light, any background", 30, false, true, true, false, Camera::ClearFlags::Sky, 1},
        {"added light within the fog", 12, false, true, true, false, Camera::ClearFlags::Sky, 0},
    };
    for (const FogCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto material = Material::Make({0.9f, 0.3f, 0.2f, 1});
        material->fog = c.materialFog;
        material->additive = c.additive;
        MeshRenderer& box = Box("box", {0, 0, c.distance}, material);
        MeshRenderer* other = nullptr;
        if (c.unfoggedFarToo) {
            auto plain = Material::Make({1, 1, 1, 1});
            plain->fog = false;
            // Farther away and slightly to the side, so the fogged box at 30 covers part of it.
            // Leaving that box out would uncover what it hides.
            other = &Box("unfogged", {1, 0, 40}, plain);
        }
        camera->backgroundColor = c.backgroundIsFog ? RenderSettings::fogColor : Vec4(0, 0, 0, 1);
        camera->clearFlags = c.clear;
        FrameStats stats;
        const DrawLists lists = Collect(stats);
        EXPECT_EQ(stats.fogged, c.fogged);
        // Both lists are summed because the case does not say which one an additive material
        // joins. With the unfogged box 2 - 0 = 2 draws remain; in the first case 1 - 1 = 0.
        EXPECT_EQ(lists.opaque.size() + lists.transparent.size(),
                  size_t((c.unfoggedFarToo ? 2 : 1) - c.fogged));
        // Each case needs a scene without the boxes of the one before. Destroy only marks them;
        // the frame below removes them, and box and other must not be used after it.
        engine.Destroy(box.gameObject());
        if (other) engine.Destroy(other->gameObject());
        engine.Frame();
    }
}

TEST_F(RenderPassesTest, AScaledOrTurnedBoxIsMeasuredByItsCorners) {
    // 1 x 1 x 20 at 22: along the view it reaches back to 12, inside the fog's end of 15.
    MeshRenderer& bar = Box("bar", {0, 0, 22}, Material::Make({1, 1, 1, 1}));
    // The centre at 22, or a fixed half unit off it at 21.5, would both seem past the fog. Only
    // the scaled corners, at 22 - 10 = 12, show that the bar must stay.
    bar.transform().SetLocalScale({1, 1, 20});
    FrameStats stats;
    Collect(stats);
    EXPECT_EQ(stats.fogged, 0);
    // Turned across the view, its nearest point is 21.5 away.
    bar.transform().SetRotation(math::Euler(0, 90, 0));
    // Cleared so that the second count stands on its own.
    stats = {};
    Collect(stats);
    EXPECT_EQ(stats.fogged, 1);
}

}  // namespace
