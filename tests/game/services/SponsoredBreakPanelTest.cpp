// The sponsored break on a real UI: it covers the screen, takes every tap and counts down while paused.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"
#include "game/services/SponsoredBreakPanel.h"
#include "tests/game/services/ServicesFixture.h"

namespace tapway {
namespace {

using namespace engine::ui;

// Replaces the base fixture's bare engine with one that has input and a UI, and puts a counting
// button under the break. A tap that gets through the panel shows up in gameTaps.
class SponsoredBreakPanelTest : public testing::ServicesFixture {
  protected:
    engine::InputService* input = nullptr;
    int gameTaps = 0;
    bool rewarded = false;

    void SetUp() override {
        ServicesFixture::SetUp();
        // The base SetUp is still needed for the scratch directory, the listener and the
        // connection, but its engine has no UI. The services pointer dies with it and is set again
        // below.
        engine.reset();
        // Set before the UI is built; the tap positions and the backdrop check rely on this size.
        engine::Screen::SetSize(1080, 1920);
        engine::Resources::SetRoot(engine::Resources::FindDefaultRoot("/proc/self/exe"));
        engine = std::make_unique<engine::Engine>();
        input = &engine->AddService<engine::InputService>();
        InstallUi(*engine);
        services = &engine->CreateObject("OstrelStudiosManager").AddComponent<OstrelStudiosManager>();
        // A game screen below: one full-screen button.
        Canvas& game = CreateCanvas("GameplayCanvas", 0);
        engine::Object& tapArea = CreateUiObject("TapArea", game.gameObject());
        RectOf(tapArea).FillParent();
        tapArea.AddComponent<Image>();
        // Covers the same area as the break, so a tap anywhere on the screen would count if the
        // panel let it through.
        tapArea.AddComponent<Button>().onClick.AddListener([this] { ++gameTaps; });
        engine->Frame();
        OstrelStudiosManager::SubscribedOnRewardDelegate = [this] { rewarded = true; };
        logged.clear();
    }
    // Screen pixels, y down.
    void Tap(engine::Vec2 at) {
        // Press and release go into separate frames, so the UI handles one before the other. A tap
        // therefore also moves the break on by two frames.
        input->Queue({engine::InputEvent::Type::PointerDown, at});
        engine->Frame();
        input->Queue({engine::InputEvent::Type::PointerUp, at});
        engine->Frame();
    }
    ostrelKit::SponsoredBreakPanel& Panel() {
        // The kit holds its view by a base type; the cast checks that the real panel is the one in
        // use.
        auto* panel = dynamic_cast<ostrelKit::SponsoredBreakPanel*>(Kit().view.get());
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    engine::Vec2 CentreOf(engine::Object& o) {
        const Rect r = RectOf(o).ScreenRect();
        // Half the sum of two corners: (0, 0) and (1080, 1920) give (540, 960).
        return (r.min + r.max) * 0.5f;
    }
};

TEST_F(SponsoredBreakPanelTest, CoversTheScreenTakesEveryTapAndPaysOutWhilePaused) {
    // Shows that the game button can be reached before the break, without which an unchanged count
    // later would prove nothing.
    Tap({540, 960});
    ASSERT_EQ(gameTaps, 1);
    engine::Time::SetTimeScale(0);
    services->ShowRewardedVideoAd();
    engine->Frame();
    ASSERT_TRUE(Panel().root());
    EXPECT_TRUE(Panel().root()->activeInHierarchy());
    // The break's canvas is last in the list, after the game's canvas.
    EXPECT_EQ(UiService::Get()->Canvases().back()->gameObject().name(), "SponsoredBreak");

    const std::string before = Panel().countdownText()->text;
    // The middle and two opposite corners, five pixels from the edges, so a panel that falls short
    // of the screen would let a tap through.
    for (engine::Vec2 at : {engine::Vec2{540, 960}, engine::Vec2{5, 5}, engine::Vec2{1075, 1915}}) Tap(at);
    EXPECT_EQ(gameTaps, 1);
    RunSeconds(2);
    EXPECT_NE(Panel().countdownText()->text, before);
    EXPECT_GT(Panel().progressBar()->fillAmount, 0.3f);

    // Comes on top of the two seconds already run, so the break is certainly over.
    RunSeconds(Kit().breakSeconds);
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(Panel().root()->activeInHierarchy());
    // The same tap reaches the game again, so the hidden panel no longer blocks input.
    Tap({540, 960});
    EXPECT_EQ(gameTaps, 2);
    engine::Time::SetTimeScale(1);
}

TEST_F(SponsoredBreakPanelTest, TheBackdropIsAPlainFullScreenQuadAndNoPanelSpriteIsStretched) {
    services->ShowRewardedVideoAd();
    engine->Frame();
    engine::Object& root = *Panel().root();
    engine::Transform* backdrop = root.transform().Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    Image& image = *backdrop->gameObject().GetComponent<Image>();
    // Equal to a default Sprite, meaning that no picture is set.
    EXPECT_EQ(image.sprite, Sprite{}) << "plain colour up to the screen's corners";
    const Rect r = RectOf(backdrop->gameObject()).ScreenRect();
    EXPECT_EQ(r.min, engine::Vec2(0, 0));
    EXPECT_EQ(r.max, engine::Vec2(1080, 1920));
    // A rounded panel sprite drawn unsliced is squashed into an oval: every bordered sprite is sliced.
    for (Image* picture : root.GetComponentsInChildren<Image>()) {
        if (picture->sprite.hasBorder()) {
            EXPECT_EQ(picture->type, Image::Type::Sliced) << picture->gameObject().name();
        }
    }
}

TEST_F(SponsoredBreakPanelTest, TheCloseButtonHidesTheBreakWithoutReward) {
    services->ShowRewardedVideoAd();
    RunSeconds(1);
    // The sponsor button reports a click but leaves the break open, so the close button can still
    // be tapped next.
    Tap(CentreOf(Panel().sponsorButton()->gameObject()));
    Tap(CentreOf(Panel().closeButton()->gameObject()));
    EXPECT_FALSE(ostrelKit::Ads::IsShowing());
    EXPECT_FALSE(Panel().root()->activeInHierarchy());
    // Waits out a full break length to catch a reward that would arrive late.
    RunSeconds(Kit().breakSeconds);
    EXPECT_FALSE(rewarded);
    // Both taps landed on the panel's buttons and neither fell through to the game.
    EXPECT_EQ(gameTaps, 0);
    EXPECT_EQ(Lines(engine::log::Level::Info),
              (std::vector<std::string>{"Displayed Rewarded Ad :: Ad Unit ID = tapway-rewarded-break",
                                        "Clicked Rewarded Ad :: Ad Unit ID = tapway-rewarded-break",
                                        "Closed Rewarded Ad :: Ad Unit ID = tapway-rewarded-break"}));
}

}  // namespace
}  // namespace tapway
