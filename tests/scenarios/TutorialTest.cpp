#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/content/looks/ArrowBeacon.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/scenes/Autoplayer.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialRoad.h"
#include "game/tutorial/TutorialTrigger.h"
#include "game/tutorial/TutorialView.h"
#include "tests/scenarios/LayoutCheck.h"
#include "tests/scenarios/ScreensFixture.h"

namespace tapway::scenario {
namespace {

// A turn to the right and back, then a gap: the first turn, a move between, and the first jump.
LevelLayout TutorialRoadLayout() {
    RoadBuilder b(2.3f);
    return b.Straight(5).Side(+1, 3).Straight(2).Gap().Straight(5).Finish();
}

class Tutorial {
  public:
    explicit Tutorial(int world = 1, int played = 0, const LevelLayout& road = TutorialRoadLayout())
        : world_(road) {
        world_.store().CurrentGlobalData.PlayedTutorial = played;
        world_.Load(world, 1, 1);
    }

    TutorialManager* manager() { return TutorialManager::Instance(); }
    bool chatShown() { return manager() && manager()->tutorialCanvas->activeSelf(); }
    bool promptShown() { return manager() && manager()->tutorialTapCanvas->activeSelf(); }
    int shownBox() {
        int shown = -1;
        for (size_t i = 0; i < manager()->allChatBoxes.size(); ++i)
            if (manager()->allChatBoxes[i]->alpha == 1) shown = int(i);
        return shown;
    }
    bool running() { return !world_.player().NoPlayerFunctionality; }
    void Tap() {
        world_.TapScreen({540, 700});
        world_.Frames(2);
    }
    bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
        return world_.RunUntil(done, seconds);
    }
    engine::Vec3 waypoint(int k) {
        return world_.manager().currentLevel()->LevelWaypointsHolder->children()[size_t(k)]->position();
    }
    float FlatDistanceTo(const engine::Vec3& p) {
        const engine::Vec3 d = world_.position() - p;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    ScreensWorld& world() { return world_; }

  private:
    Reachability net_{false};
    ScreensWorld world_;
};

TEST(TutorialScene, TeachesTheTurnAndTheJumpByDoingThemAndEndsOnTheLastTap) {
    Tutorial t;
    ASSERT_NE(t.manager(), nullptr) << "a fresh player in world 1 meets the tutorial";
    auto* start = engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
    EXPECT_FALSE(start->gameObject().activeSelf()) << "in place of the start screen";
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }, 1))
        << "the first stop is where the character stands";
    EXPECT_EQ(t.shownBox(), 0);

    for (int box = 1; box <= 3; ++box) {
        t.Tap();
        EXPECT_EQ(t.manager()->chatIndex, box);
        EXPECT_EQ(t.shownBox(), box);
        EXPECT_TRUE(t.chatShown());
        EXPECT_FALSE(t.running());
    }
    t.Tap();  // box 4: the level starts
    EXPECT_FALSE(t.chatShown());
    ASSERT_TRUE(t.WaitFor([&] { return t.running(); }, 4)) << "after the countdown";
    t.Tap();  // counting is off while the character runs
    EXPECT_EQ(t.manager()->chatIndex, 4);

    // The first turn: the character stops on the arrow with box 4 up.
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.shownBox(), 4);
    EXPECT_LT(t.FlatDistanceTo(t.waypoint(0)), 0.15f);
    EXPECT_EQ(t.world().player().CurrentDirection, ArrowDir::Forward);
    t.Tap();  // to box 5: the prompt waits for the move
    EXPECT_EQ(t.manager()->chatIndex, 5);
    EXPECT_FALSE(t.chatShown());
    EXPECT_TRUE(t.promptShown());
    t.world().Frames(30);
    EXPECT_FALSE(t.running()) << "nothing moves until the prompted tap";
    EXPECT_EQ(t.world().player().CurrentDirection, ArrowDir::Forward);
    t.Tap();
    EXPECT_EQ(t.world().player().CurrentDirection, ArrowDir::Right);
    EXPECT_TRUE(t.running());
    EXPECT_FALSE(t.promptShown());

    // The turn back: a prompt only; the chat index does not move.
    ASSERT_TRUE(t.WaitFor([&] { return t.promptShown(); }));
    EXPECT_FALSE(t.chatShown());
    EXPECT_LT(t.FlatDistanceTo(t.waypoint(1)), 0.15f);
    t.Tap();
    EXPECT_EQ(t.world().player().CurrentDirection, ArrowDir::Forward);
    EXPECT_EQ(t.manager()->chatIndex, 5);

    // The jump: box 5, then the prompt, then over the gap.
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }));
    EXPECT_EQ(t.shownBox(), 5);
    const float beforeJump = t.FlatDistanceTo(t.waypoint(2));
    EXPECT_LT(beforeJump, 0.3f);
    t.Tap();
    EXPECT_TRUE(t.promptShown());
    t.Tap();
    EXPECT_TRUE(t.world().player().isJumping());

    // The closing chats after the landing; the last tap ends the tutorial.
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }));
    EXPECT_EQ(t.shownBox(), 6);
    EXPECT_GT(t.world().position().y, 0.5f) << "on the road, not in the air or fallen";
    TutorialManager& manager = *t.manager();
    for (int box = 7; box < kTutorialChats; ++box) {
        t.Tap();
        EXPECT_EQ(manager.chatIndex, box);
        EXPECT_EQ(t.world().store().CurrentGlobalData.PlayedTutorial, 0) << "not before the last box";
    }
    t.Tap();
    EXPECT_EQ(t.world().store().CurrentGlobalData.PlayedTutorial, 1);
    EXPECT_FALSE(manager.gameObject().activeSelf());
    EXPECT_TRUE(t.world().manager().pauseButton->gameObject().activeSelf());
    EXPECT_TRUE(t.running());
    ASSERT_TRUE(t.WaitFor([&] { return t.world().store().CurrentGlobalData.LevelsLockState[1] == 1; }))
        << "the level is finished and the next one unlocked";
}

// A finger pressing in every frame: no press may do two steps, not even in the frame a stop is reached.
TEST(TutorialScene, APressInTheFrameOfAStopDoesNotSkipIt) {
    Tutorial t;
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }, 1));
    for (int i = 0; i < 4; ++i) t.Tap();  // boxes 1 to 3, then the start
    ASSERT_TRUE(t.WaitFor([&] { return t.running(); }, 4));
    auto press = [&] {
        t.world().input().Queue({engine::InputEvent::Type::PointerDown, {540, 700}});
        t.world().Frames(1);
    };
    for (int frame = 0; frame < 600 && !t.chatShown(); ++frame) press();
    ASSERT_TRUE(t.chatShown());
    EXPECT_EQ(t.manager()->chatIndex, 4) << "the press of the stopping frame is not counted";
    EXPECT_EQ(t.shownBox(), 4);
    press();
    EXPECT_EQ(t.manager()->chatIndex, 5);
    EXPECT_TRUE(t.promptShown());
    EXPECT_EQ(t.world().player().CurrentDirection, ArrowDir::Forward)
        << "nor the press that showed the prompt";
    press();
    EXPECT_EQ(t.world().player().CurrentDirection, ArrowDir::Right);
    EXPECT_EQ(t.manager()->chatIndex, 5);
}

// Between the tutorial's stops the runner runs on by itself: ordinary taps turn and jump nothing; only
// the prompted tap at a stop moves it.
TEST(TutorialScene, OrdinaryTapsMakeNoMoveWhileTheTutorialRuns) {
    Tutorial t;
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }, 1));
    for (int i = 0; i < 4; ++i) t.Tap();  // boxes 1 to 3, then the start
    ASSERT_TRUE(t.WaitFor([&] { return t.running(); }, 4));
    PlayerController& player = t.world().player();
    // Taps every fifth of a second until `stopped` holds; none may change the heading or jump.
    auto tapUntil = [&](const std::function<bool()>& stopped, ArrowDir heading, const char* stretch) {
        SCOPED_TRACE(stretch);
        int taps = 0;
        for (int i = 0; i < 60 && !stopped(); ++i, ++taps) {
            t.Tap();
            t.world().Frames(10);
            if (stopped()) break;
            ASSERT_EQ(player.CurrentDirection, heading) << "tap " << taps + 1 << " turned the runner";
            ASSERT_FALSE(player.isJumping()) << "tap " << taps + 1 << " made it jump";
            ASSERT_GT(t.world().position().y, 0.5f) << "the run goes on, on the road";
        }
        EXPECT_GT(taps, 0) << "the stretch was long enough to tap on";
        ASSERT_TRUE(stopped());
    };
    tapUntil([&] { return t.chatShown(); }, ArrowDir::Forward, "up to the first turn");
    t.Tap();  // box 5: the prompt
    ASSERT_TRUE(t.promptShown());
    t.Tap();
    ASSERT_EQ(player.CurrentDirection, ArrowDir::Right) << "the prompted tap turns";
    tapUntil([&] { return t.promptShown(); }, ArrowDir::Right, "up to the turn back");
    t.Tap();
    ASSERT_EQ(player.CurrentDirection, ArrowDir::Forward);
    tapUntil([&] { return t.chatShown(); }, ArrowDir::Forward, "up to the jump");
    t.Tap();
    ASSERT_TRUE(t.promptShown());
    t.Tap();
    EXPECT_TRUE(player.isJumping()) << "the prompted tap jumps";
}

struct NoTutorialCase {
    const char* name;
    int world;
    int played;
};

void PrintTo(const NoTutorialCase& c, std::ostream* os) { *os << c.name; }

class TutorialAbsent : public ::testing::TestWithParam<NoTutorialCase> {};

TEST_P(TutorialAbsent, TheStartScreenShowsAndTheTutorialCountsAsPlayed) {
    const NoTutorialCase c = GetParam();
    Tutorial t(c.world, c.played);
    t.world().Frames(3);
    EXPECT_EQ(t.manager(), nullptr);
    EXPECT_EQ(engine::Engine::Get().FindObjectOfType<TutorialManager>(true), nullptr);
    auto* start = engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
    EXPECT_TRUE(start->gameObject().activeSelf());
    EXPECT_EQ(t.world().store().CurrentGlobalData.PlayedTutorial, 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TutorialAbsent,
                         ::testing::Values(NoTutorialCase{"SecondWorldNeverPlayed", 2, 0},
                                           NoTutorialCase{"ThirdWorldNeverPlayed", 3, 0},
                                           NoTutorialCase{"FirstWorldAlreadyPlayed", 1, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TutorialScene, TheMoveChatsAreWordedForTheMovesOfTheRoad) {
    RoadBuilder b(2.3f);
    Tutorial t(1, 0, b.Straight(5).Gap().Straight(3).Side(-1, 2).Straight(4).Finish());
    auto* road = engine::Engine::Get().FindObjectOfType<TutorialRoadTriggers>(true);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->firstMoveText->text, "A gap! Tap now and I jump over it. Not too early!");
    EXPECT_EQ(road->secondMoveText->text, "An arrow! Tap now and I turn onto the next stretch.");
}

TEST(TutorialScene, LeavingMidwayLeavesItUnplayedForNextTime) {
    Tutorial t;
    ASSERT_TRUE(t.WaitFor([&] { return t.chatShown(); }, 1));
    t.Tap();
    t.Tap();
    t.world().engine().scenes().LoadScene("Gameplay");
    t.world().Frames(3);
    EXPECT_EQ(t.world().store().CurrentGlobalData.PlayedTutorial, 0);
    ASSERT_NE(t.manager(), nullptr) << "it starts again";
    EXPECT_EQ(t.manager()->chatIndex, 0);
}

// The game's own first level from the catalogue, on a record that has never played: the autoplayer reads
// the chats, answers the prompts and plays on into the second level.
TEST(TutorialScene, AutoplayPlaysThroughItOnTheFirstCatalogueLevel) {
    Reachability net(false);
    ScreensWorld world(ScreensWorld::Source{});
    world.store().CurrentGlobalData.PlayedTutorial = 0;
    world.Load(1, 1, 1, true);
    ASSERT_NE(TutorialManager::Instance(), nullptr);
    auto* autoplayer = engine::Engine::Get().FindObjectOfType<Autoplayer>(true);
    ASSERT_NE(autoplayer, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return world.store().CurrentGlobalData.LevelsLockState[2] == 1; }, 120));
    EXPECT_EQ(world.store().CurrentGlobalData.PlayedTutorial, 1);
    EXPECT_TRUE(autoplayer->report().failed.empty());
    EXPECT_EQ(autoplayer->report().revives, 0);
}

// After the last chat box a new player taps alone, a reacting player a fifth of a second late: the road
// leaves two seconds before the next arrow (or the tutorial prompts it), and such a player wins the level.
TEST(TutorialScene, HandsOverWithTimeForALateTap) {
    Reachability net(false);
    ScreensWorld world(ScreensWorld::Source{});
    world.store().CurrentGlobalData.PlayedTutorial = 0;
    world.Load(1, 1, 1, true);
    auto* autoplayer = engine::Engine::Get().FindObjectOfType<Autoplayer>(true);
    ASSERT_NE(autoplayer, nullptr);
    autoplayer->SetTiming({true, 200, 0, 1});
    ASSERT_TRUE(world.RunUntil([&] { return world.store().CurrentGlobalData.PlayedTutorial == 1; }, 120));
    PlayerController& player = *PlayerController::Instance();
    const double handedOver = engine::Time::time();
    // The next move: in this level, or the next level's first once this one has none left.
    ASSERT_TRUE(world.RunUntil([&] { return !player.waypointObjects->empty(); }, 30));
    const engine::Vec3 next = player.waypointObjects->front()->position();
    const engine::Vec3 heading = player.transform().forward();
    ASSERT_TRUE(
        world.RunUntil([&] { return glm::dot(player.transform().position() - next, heading) >= 0; }, 30));
    EXPECT_GE(engine::Time::time() - handedOver, kTutorialHandOverSeconds - 0.05)
        << "the first move after the tutorial came too soon";
    ASSERT_TRUE(world.RunUntil([&] { return world.store().CurrentGlobalData.LevelsLockState[1] == 1; }, 120));
    EXPECT_TRUE(autoplayer->report().failed.empty()) << "a tap 200 ms late lost the run";
}

// The game's own first level on a phone held upright and on a landscape desktop window: wherever the
// tutorial stops to talk, its chat box leaves the runner in sight.
struct ChatScreen {
    const char* name;
    int width, height;
};

void PrintTo(const ChatScreen& c, std::ostream* os) { *os << c.name; }

class TutorialChatPlace : public ::testing::TestWithParam<ChatScreen> {
  protected:
    Reachability net{false};
    ScreensWorld world{ScreensWorld::Source{}};

    // The game's first level with its tutorial, in a window of the case's size.
    TutorialManager* StartFirstLevel() {
        world.store().CurrentGlobalData.PlayedTutorial = 0;
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        world.Load(1, 1, 1);
        return TutorialManager::Instance();
    }
    // Plays on until the tutorial stops to talk or to prompt a tap, or is played through.
    bool NextStop(const TutorialManager& manager) {
        return world.RunUntil(
            [&] {
                return manager.tutorialCanvas->activeSelf() || manager.tutorialTapCanvas->activeSelf() ||
                       world.store().CurrentGlobalData.PlayedTutorial == 1;
            },
            30);
    }
};

TEST_P(TutorialChatPlace, NoChatBoxCoversTheRunner) {
    const ChatScreen screen = GetParam();
    TutorialManager* manager = StartFirstLevel();
    ASSERT_NE(manager, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->SetPixelSize(screen.width, screen.height);

    std::vector<int> checked;
    std::map<int, int> covered;  // chat box -> frames x body points it hid
    for (int taps = 0; taps < 40 && world.store().CurrentGlobalData.PlayedTutorial == 0; ++taps) {
        ASSERT_TRUE(NextStop(*manager));
        // A box is read for a while, and the camera keeps moving meanwhile: watch it for five seconds.
        for (int frame = 0; frame < 300 && manager->tutorialCanvas->activeSelf(); ++frame) {
            const int box = manager->chatIndex;
            const engine::ui::Rect r =
                engine::ui::RectOf(manager->allChatBoxes[size_t(box)]->gameObject()).ScreenRect();
            // Feet, middle and head of the runner, in screen pixels (y down, like the box).
            for (float up : {-0.5f, 0.0f, 0.5f}) {
                const engine::Vec3 p = camera->WorldToScreenPoint(world.position() + engine::Vec3(0, up, 0));
                const bool clear = p.x < r.min.x || p.x > r.max.x || p.y < r.min.y || p.y > r.max.y;
                if (!clear) ++covered[box];
            }
            if (checked.empty() || checked.back() != box) checked.push_back(box);
            world.Frames(1);
        }
        world.TapScreen({float(screen.width) / 2, float(screen.height) / 2});
        world.Frames(2);
    }
    EXPECT_EQ(covered, (std::map<int, int>{})) << "chat boxes that hid the runner, with how long";
    EXPECT_EQ(world.store().CurrentGlobalData.PlayedTutorial, 1) << "the tutorial was played through";
    EXPECT_EQ(checked.size(), size_t(kTutorialChats)) << "every chat box was looked at";
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialChatPlace,
                         ::testing::Values(ChatScreen{"PhoneUpright", 1080, 1920},
                                           ChatScreen{"DesktopLandscape", 1280, 720}),
                         [](const auto& test) { return std::string(test.param.name); });

// Contrast of two colours by their relative luminance (sRGB), 1 to 21.
double Luminance(const engine::Vec4& c) {
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double Contrast(const engine::Vec4& a, const engine::Vec4& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What is drawn behind `text` over the whole of `ink` (canvas units): the UI's images under it laid one
// over the other on the scene's pixel `scene`.
engine::Vec4 BehindText(engine::ui::Canvas& canvas, const engine::ui::Text& text, const engine::ui::Rect& ink,
                        engine::Vec4 scene) {
    engine::Vec4 behind = scene;
    bool reached = false;
    engine::ui::UiService::Get()->Walk(canvas, [&](const engine::ui::UiNode& n) {
        if (reached || n.alpha <= 0.01f) return false;
        if (n.object == &text.gameObject()) {
            reached = true;
            return false;
        }
        const auto* image = n.object->GetComponent<engine::ui::Image>();
        const engine::ui::Rect r = n.layout.CanvasRect();
        if (image && image->enabled() && r.min.x <= ink.min.x && r.min.y <= ink.min.y &&
            r.max.x >= ink.max.x && r.max.y >= ink.max.y) {
            const float a = image->color.a * n.alpha;
            behind = engine::Vec4(glm::mix(engine::Vec3(behind), engine::Vec3(image->color), a), 1);
        }
        return true;
    });
    return behind;
}

// At every tap prompt of the game's first level, upright and in landscape: "TAP NOW!" lies clear of the
// floating arrow, the arrow on the road and the runner, and reads at 3:1 or more whatever the scene behind
// its plate (white sky or black).
TEST_P(TutorialChatPlace, TheTapPromptSitsOffTheArrowAndReads) {
    const ChatScreen screen = GetParam();
    TutorialManager* manager = StartFirstLevel();
    ASSERT_NE(manager, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::ui::Text* prompt = nullptr;
    for (engine::ui::Text* t : manager->tutorialTapCanvas->GetComponentsInChildren<engine::ui::Text>(true))
        if (t->gameObject().transform().parent()->gameObject().name() == "TapNow") prompt = t;
    ASSERT_NE(prompt, nullptr);
    engine::ui::Canvas& canvas = *engine::ui::Canvas::RootOf(prompt->gameObject());

    int prompts = 0, frames = 0, onArrow = 0;
    double worstContrast = 21;
    for (int taps = 0; taps < 40 && world.store().CurrentGlobalData.PlayedTutorial == 0; ++taps) {
        ASSERT_TRUE(NextStop(*manager));
        if (manager->tutorialTapCanvas->activeSelf()) ++prompts;
        for (int frame = 0; frame < 60 && manager->tutorialTapCanvas->activeSelf(); ++frame, ++frames) {
            const engine::ui::Rect box = engine::ui::RectOf(prompt->gameObject()).CanvasRect();
            const engine::ui::Rect ink = InkOf(*prompt, box, canvas.ScaleFactor());
            const engine::Vec2 a = canvas.CanvasToScreen(ink.min), b = canvas.CanvasToScreen(ink.max);
            const engine::ui::Rect onScreen{glm::min(a, b), glm::max(a, b)};
            // The arrow floating over the waypoint (its face is about a unit across), the mark on the road
            // and the runner, in screen pixels.
            std::vector<engine::Vec3> points;
            auto around = [&](const engine::Vec3& c, float r) {
                for (const engine::Vec3& o :
                     {engine::Vec3(0), engine::Vec3(r, 0, 0), engine::Vec3(-r, 0, 0), engine::Vec3(0, r, 0),
                      engine::Vec3(0, -r, 0), engine::Vec3(0, 0, r), engine::Vec3(0, 0, -r)})
                    points.push_back(c + o);
            };
            if (looks::ArrowBeacon* beacon = looks::ArrowBeacon::Current();
                beacon && beacon->visual && beacon->visual->activeInHierarchy())
                around(beacon->visual->transform().position(), 0.6f);
            if (!world.player().waypointObjects->empty() && world.player().waypointObjects->front())
                around(world.player().waypointObjects->front()->position(), 0.45f);
            around(world.position(), 0.5f);
            for (const engine::Vec3& p : points) {
                const engine::Vec3 s = camera->WorldToScreenPoint(p);
                if (s.z > 0 && s.x > onScreen.min.x && s.x < onScreen.max.x && s.y > onScreen.min.y &&
                    s.y < onScreen.max.y) {
                    ++onArrow;
                    break;
                }
            }
            for (const engine::Vec4& scene : {engine::Vec4(1, 1, 1, 1), engine::Vec4(0, 0, 0, 1)})
                worstContrast =
                    std::min(worstContrast, Contrast(prompt->color, BehindText(canvas, *prompt, ink, scene)));
            world.Frames(1);
        }
        world.TapScreen({float(screen.width) / 2, float(screen.height) / 2});
        world.Frames(2);
    }
    EXPECT_EQ(world.store().CurrentGlobalData.PlayedTutorial, 1) << "the tutorial was played through";
    EXPECT_GE(prompts, 2) << "tap prompts were looked at";
    EXPECT_EQ(onArrow, 0) << "frames of " << frames << " with \"TAP NOW!\" over the arrow or the runner";
    EXPECT_GE(worstContrast, 3.0) << "\"TAP NOW!\" against what is behind it";
}

// Stops planned along hand-made roads (positions of the waypoints as a level holds them).
TEST(TutorialRoadPlan, StopsAtEveryMoveUpToTheFirstTurnAndJumpThenAfterThem) {
    const engine::Vec3 start{0, 0.8f, 0};
    using W = TutorialWaypoint;
    // Right, Forward, Jump: chat, tap only, chat, then the closing chat 2.6 past the jump.
    TutorialPlan plan =
        PlanTutorialStops(start,
                          {W{ArrowDir::Right, {0, 0.5f, 6.25f}}, W{ArrowDir::Forward, {3.75f, 0.5f, 6.25f}},
                           W{ArrowDir::Jump, {3.75f, 0.5f, 9.75f}}, W{ArrowDir::Left, {3.75f, 0.5f, 20}}},
                          2.3f);
    ASSERT_EQ(plan.stops.size(), 5u);
    EXPECT_FALSE(plan.stops[0].showTapTriggerOnly);
    EXPECT_EQ(plan.stops[1].waypoint, 0);
    EXPECT_FALSE(plan.stops[1].showTapTriggerOnly);
    EXPECT_EQ(plan.stops[2].waypoint, 1);
    EXPECT_TRUE(plan.stops[2].showTapTriggerOnly);
    EXPECT_EQ(plan.stops[2].heading, engine::Vec3(1, 0, 0));
    EXPECT_EQ(plan.stops[3].waypoint, 2);
    EXPECT_FALSE(plan.stops[3].showTapTriggerOnly);
    EXPECT_FLOAT_EQ(plan.stops[3].at.z, 9.75f - kTutorialJumpLead) << "a jump is taken just before its arrow";
    EXPECT_EQ(plan.stops[4].waypoint, -1);
    EXPECT_FLOAT_EQ(plan.stops[4].at.z, 9.75f + kTutorialAfterJump);
    EXPECT_EQ(plan.firstMove, ArrowDir::Right);
    EXPECT_EQ(plan.secondMove, ArrowDir::Jump);

    // A move right after the last prompted one gets a prompt of its own before the closing chat.
    plan = PlanTutorialStops(start,
                             {W{ArrowDir::Right, {0, 0.5f, 5}}, W{ArrowDir::Forward, {2.5f, 0.5f, 5}},
                              W{ArrowDir::Jump, {2.5f, 0.5f, 8}}, W{ArrowDir::Left, {2.5f, 0.5f, 9.5f}}},
                             2.3f);
    ASSERT_EQ(plan.stops.size(), 6u);
    EXPECT_EQ(plan.stops[3].waypoint, 2);
    EXPECT_FALSE(plan.stops[3].showTapTriggerOnly);
    EXPECT_EQ(plan.stops[4].waypoint, 3);
    EXPECT_TRUE(plan.stops[4].showTapTriggerOnly);
    EXPECT_EQ(plan.stops[5].heading, engine::Vec3(-1, 0, 0));
    EXPECT_FLOAT_EQ(plan.stops[5].at.x, 2.5f - kTutorialAfterTurn);

    // A road without moves still has a stop for each of the chats after the start.
    // A move less than two seconds of road after the closing chat is prompted too; one further is left to
    // the player.
    for (float z : {8 + 2.6f + 2 * 2.3f - 0.1f, 8 + 2.6f + 2 * 2.3f + 0.1f}) {
        plan = PlanTutorialStops(start,
                                 {W{ArrowDir::Right, {0, 0.5f, 5}}, W{ArrowDir::Forward, {2.5f, 0.5f, 5}},
                                  W{ArrowDir::Jump, {2.5f, 0.5f, 8}}, W{ArrowDir::Left, {2.5f, 0.5f, z}}},
                                 2.3f);
        const bool prompted = z < 8 + 2.6f + 2 * 2.3f;
        ASSERT_EQ(plan.stops.size(), prompted ? 6u : 5u) << z;
        EXPECT_EQ(plan.stops[4].waypoint, prompted ? 3 : -1) << z;
    }

    plan = PlanTutorialStops(start, {}, 2.3f);
    EXPECT_EQ(plan.stops.size(), 4u);
    for (const TutorialStop& s : plan.stops) EXPECT_FALSE(s.showTapTriggerOnly);
}

}  // namespace
}  // namespace tapway::scenario
