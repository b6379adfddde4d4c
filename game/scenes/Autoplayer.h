#pragma once
// Plays the game by itself: in the menu presses the world and level a player would; in play presses the
// start, retry and continue buttons, taps at each turn waypoint and just before each jump waypoint, chapter
// after chapter, and writes a JSON summary.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

namespace tapway {

class GameManager;
class PlayerController;
class StartGameplayScreen;
class MainMenuManager;

class Autoplayer : public engine::Behaviour<Autoplayer> {
  public:
    struct LevelResult {
        int world, chapter, level, stars;
    };
    struct Report {
        std::vector<LevelResult> completed;
        std::vector<LevelResult> failed;  // one entry per lost run (stars -1)
        int revives = 0;
        long long diamonds = 0;
        std::vector<int> artefactsFound;
        long long frames = 0;
        double gameSeconds = 0;
        double wallSeconds = 0;
        int chaptersCompleted = 0;
        bool finished = false;  // played all chapters asked for
    };

    int chaptersToPlay = 1;
    std::string reportPath;
    // A jump is tapped this far before its waypoint, along the heading...
    float jumpLead = 0.1f;
    // ...or at the edges of what the jump rule accepts, to prove that every accepted jump lands: the first
    // frame within 1.0 of the waypoint, or the last frame before the runner leaves the road or passes the
    // waypoint by 0.8.
    enum class JumpTiming { Lead, Earliest, Latest };
    JumpTiming jumpTiming = JumpTiming::Lead;
    // A person's timing: each waypoint's tap lands `bias` ± up to `jitter` milliseconds (drawn once per
    // waypoint, uniformly) after the moment the exact autoplayer taps, measured from where the runner is.
    struct Timing {
        bool enabled = false;
        int biasMs = 0, jitterMs = 0;
        uint64_t seed = 1;
    };
    void SetTiming(const Timing& timing);
    // Stops after this many runs, each ending with its level completed or lost; 0: no limit.
    int runsToPlay = 0;
    // Gives up after this many lost runs of one level in a row.
    int maxFailuresPerLevel = 4;
    // Keeps the summary of a run that someone else plays (a replay): no taps, no presses, no quitting.
    bool observeOnly = false;
    // Plays a run as ever but taps nothing: each tap it would make is logged ("autoplayer: tap") for a
    // test that drives the game from outside; menus and screens are left to that test.
    bool adviseOnly = false;
    // Gives up when the chapter has had no level to play for this many frames (a missing catalogue).
    int maxFramesWithoutLevel = 30;

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;

    const Report& report() const { return report_; }
    // What the run did, frame by frame, as lines "<frame> level W C L" (a level placed), "<frame> waypoint
    // X Y Z" (a waypoint passed, the runner's position to the centimetre), "<frame> lost X Y Z" (a run lost
    // there) and "<frame> pickup D A" (the level's diamonds and points after a pickup): a replay compares
    // its own with the recorded one.
    const std::vector<std::string>& trace() const { return trace_; }
    static std::string ReportJson(const Report& report);
    // Written once, when play ends or the game quits; a failed write is logged once and not retried.
    bool WriteReport();
    bool reportFailed() const { return reportFailed_; }

  private:
    void Attach(GameManager& manager);
    void OnLevelRecorded(int world, int chapter, int level, int stars);
    void Finish(bool completedAll);
    void Tap();
    void TapAt(engine::Vec2 pixels);
    // A tap on the middle of a screen button, where a finger would land.
    void Press(engine::ui::Button* button);
    void PlayRun();
    void Trace(GameManager& manager, const PlayerController* player);
    void EndRun();
    // Seconds this waypoint's tap comes after the exact moment; drawn when it becomes current.
    float TimingOffset(const engine::Transform* waypoint);
    void TapJumpAtEdge(const PlayerController& player, const engine::Vec3& waypoint,
                       const engine::Vec3& heading);
    // In the menu: accepts the legal terms, opens the world being played and presses its highest open level.
    void PlayMenu(MainMenuManager& menu);
    // Answers the tutorial's chat boxes and tap prompts; true while one waits for a tap.
    bool PlayTutorial();

    Report report_;
    std::vector<std::string> trace_;
    size_t waypointsLeft_ = 0;
    int tracedLevel_ = -1;
    int tracedLosses_ = 0;
    long long tracedDiamonds_ = 0, tracedPoints_ = 0;
    engine::Ref<GameManager> manager_;
    engine::Ref<StartGameplayScreen> startScreen_;
    std::chrono::steady_clock::time_point wallStart_;
    double gameStart_ = 0;
    long long frameStart_ = 0;
    long long lastTapFrame_ = -10;
    long long startupCurrency_ = 0;
    std::vector<int> artefactsAtStart_;
    static constexpr int kScreenReactionFrames = 12;
    int screenFrames_ = 0;
    int menuFrames_ = 0;
    int tutorialFrames_ = 0;
    bool failedShown_ = false;
    int failuresInARow_ = 0;
    int lostRunsSeen_ = 0;
    bool finishPending_ = false;
    bool done_ = false;
    bool written_ = false;
    bool reportFailed_ = false;
    int framesWithoutLevel_ = 0;
    int runsEnded_ = 0;
    Timing timing_;
    uint64_t timingState_ = 0;
    const engine::Transform* timedWaypoint_ = nullptr;
    float timedOffset_ = 0;
};

}  // namespace tapway
