/*
 * Drives the game by looking at its state on each update and turning it into single screen taps,
 * with running totals kept on the side. Update works down a fixed order: a pending finish, scene
 * loading, the menu, the level's bookkeeping, the tutorial, popups, and last the running
 * character. Tap and Press both go through TapAt, which spaces the taps and hands them to the
 * input queue. Results arrive by two ways, the manager's callback for recorded levels and polling
 * for lost runs, and meet in the report that Finish or quitting writes.
 */
#include "game/scenes/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/app/LevelLoader.h"
#include "game/characters/FirstCharacterPopup.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay/levels/RoadGeometry.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/menu/LevelButtonSelect.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/OptionsPopups.h"
#include "game/menu/SelectLevelPageScript.h"
#include "game/tutorial/TutorialManager.h"

namespace tapway {
namespace {

// Gives unit vectors, so a dot product with one is a distance along the road. Jump falls under the
// default and yields +z, so callers pass the runner's current direction, not a waypoint's move.
engine::Vec3 HeadingOf(ArrowDir direction) {
    switch (direction) {
        case ArrowDir::Right:
            return {1, 0, 0};
        case ArrowDir::Left:
            return {-1, 0, 0};
        default:
            return {0, 0, 1};
    }
}

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }

// splitmix64: the same draws from a seed on every platform, apart from the game's own random stream.
uint64_t NextTimingBits(uint64_t& state) {
    // The caller's state is advanced in place, so the next call draws a new value. Unsigned
    // arithmetic wraps on overflow, which the mixing relies on.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Takes the starting values that WriteReport later subtracts, so the report covers this session
// and not the saved progress. It reads none of the public settings, which may therefore be filled
// in after the component is added.
void Autoplayer::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    wallStart_ = std::chrono::steady_clock::now();
    gameStart_ = engine::Time::time();
    frameStart_ = engine::Time::frameCount();
    if (DataManager* data = DataManager::Instance()) {
        startupCurrency_ = data->CurrentGlobalData.CurrencyPoints;
        artefactsAtStart_.assign(data->CurrentGlobalData.ArtefactsLockState.begin(),
                                 data->CurrentGlobalData.ArtefactsLockState.end());
    }
}

// Runs when Update meets a manager other than the one it holds, as after a scene change. The
// per-scene counters restart here, while the report, the trace and the failure streak carry on.
void Autoplayer::Attach(GameManager& manager) {
    manager_ = &manager;
    // Looked up once per scene: a search walks every object of the chapter.
    startScreen_ = engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
    failedShown_ = false;
    lostRunsSeen_ = 0;
    framesWithoutLevel_ = 0;
    // The callback holds a Ref and tests it before use, because the manager keeps this function
    // and could call it after the autoplayer is gone.
    manager.onLevelRecorded = [self = engine::Ref<Autoplayer>(this)](int world, int chapter, int level,
                                                                     int stars) {
        if (self) self->OnLevelRecorded(world, chapter, level, stars);
    };
}

// Restarts the draws from the seed and forgets the current waypoint, so the same seed over the
// same sequence of waypoints gives the same offsets.
void Autoplayer::SetTiming(const Timing& timing) {
    timing_ = timing;
    timingState_ = timing.seed;
    timedWaypoint_ = nullptr;
}

float Autoplayer::TimingOffset(const engine::Transform* waypoint) {
    if (!timing_.enabled) return 0;
    // PlayRun asks again on each frame while a waypoint is current. Without this check the
    // lateness would be redrawn each time and the tap moment would jitter from frame to frame.
    if (waypoint != timedWaypoint_) {
        timedWaypoint_ = waypoint;
        const double u = double(NextTimingBits(timingState_) >> 11) * 0x1.0p-53;  // 0..1
        // u is mapped to -1..1 and scaled by the jitter. With a bias of 20, a jitter of 50 and u =
        // 0.75 this gives 20 + 0.5 * 50 = 45 ms, or 0.045 s; a negative result means an early tap.
        timedOffset_ = float((timing_.biasMs + (2 * u - 1) * timing_.jitterMs) / 1000.0);
    }
    return timedOffset_;
}

void Autoplayer::EndRun() {
    // Only raises a flag; the next Update does the finishing. With runsToPlay at 0 the count is
    // not even advanced.
    if (runsToPlay > 0 && ++runsEnded_ >= runsToPlay) finishPending_ = true;
}

void Autoplayer::OnLevelRecorded(int world, int chapter, int level, int stars) {
    report_.completed.push_back({world, chapter, level, stars});
    // The streak counts losses in a row, so a completed level clears it.
    failuresInARow_ = 0;
    EndRun();
    DataManager* data = DataManager::Instance();
    // Level indices start at 0: with 25 levels in a chapter, index 24 is the last one and closes
    // it.
    if (data && level + 1 == data->MaxLevels) {
        report_.chaptersCompleted += 1;
        // The level is paid after it is recorded: finish on the next update, once the save has it.
        if (report_.chaptersCompleted >= chaptersToPlay) finishPending_ = true;
    }
}

void Autoplayer::Tap() { TapAt({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f}); }

void Autoplayer::TapAt(engine::Vec2 pixels) {
    engine::InputService* input = engine::Input::Service();
    const long long frame = engine::Time::frameCount();
    // A tap in frame 10 blocks frames 10 and 11, and the next can go out in frame 12. A refused
    // tap is dropped, not stored, so callers ask again while their condition holds. The start
    // value of -10 leaves frame 0 open.
    if (!input || frame - lastTapFrame_ < 2) return;
    lastTapFrame_ = frame;
    // Comes after the spacing check, so logged advice keeps the same rhythm as real taps.
    if (adviseOnly) {
        engine::log::Info("autoplayer: tap");
        return;
    }
    input->QueueTap(pixels);
}

// Presses by screen position through the input queue instead of calling the button's action. A
// null button is ignored, which lets callers pass optional ones unchecked.
void Autoplayer::Press(engine::ui::Button* button) {
    if (!button) return;
    const engine::ui::Rect r = engine::ui::RectOf(button->gameObject()).ScreenRect();
    TapAt((r.min + r.max) * 0.5f);
}

void Autoplayer::Update() {
    if (done_) return;
    // Checked before the loader, so a finish requested just as a scene starts loading is not held
    // up by it.
    if (finishPending_) {
        Finish(true);
        return;
    }
    if (LevelLoader* loader = LevelLoader::Instance(); loader && loader->isLoading()) return;
    // Only the menu scene is asked for its manager: a search of the gameplay scene every frame costs.
    if (engine::Engine::Get().scenes().ActiveSceneName() == kMainMenuSceneName) {
        if (MainMenuManager* menu = MainMenuManager::Instance(); menu && !observeOnly && !adviseOnly)
            PlayMenu(*menu);
        return;
    }
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (manager != manager_.get()) Attach(*manager);
    // A chapter whose catalogue did not load never gets a level: stop instead of waiting forever.
    framesWithoutLevel_ = manager->currentLevel() ? 0 : framesWithoutLevel_ + 1;
    // With the limit at 30, the 31st update in a row without a level ends play; one update with a
    // level sets the count back to 0.
    if (framesWithoutLevel_ > maxFramesWithoutLevel) {
        DataManager* data = DataManager::Instance();
        engine::log::Error("Autoplay stops: world ", data ? data->CurrentGameplayWorld + 1 : 0, " chapter ",
                           data ? data->CurrentGameplayChapter + 1 : 0, " has no level to play");
        Finish(false);
        return;
    }

    PlayerController* player = PlayerController::Instance();
    // Placed ahead of the early returns below, so an observing autoplayer records a trace too.
    Trace(*manager, player);
    if (player && player->lostRuns() > lostRunsSeen_) {
        lostRunsSeen_ = player->lostRuns();
        // A lost run with no failed popup showing means the runner was brought back, so it counts
        // as a revive. One with the popup is entered as a failure below.
        if (!Shown(manager->levelFailedPopupScript.get())) report_.revives += 1;
    }
    const bool failed = Shown(manager->levelFailedPopupScript.get());
    // Compares with the previous update, so a popup that stays open for many frames is entered
    // once.
    if (failed && !failedShown_) {
        DataManager* data = DataManager::Instance();
        if (data)
            report_.failed.push_back({data->CurrentGameplayWorld, data->CurrentGameplayChapter,
                                      data->CurrentGameplayLevelLocalIndex, -1});
        EndRun();
        // The increment comes first, so the streak is kept while observing too, although the limit
        // is not applied then. With a limit of 4, the fourth loss in a row ends play as
        // unfinished, even if EndRun has just requested a normal finish.
        if (++failuresInARow_ >= maxFailuresPerLevel && !observeOnly) {
            engine::log::Error("Autoplay gives up after ", failuresInARow_, " lost runs of one level");
            Finish(false);
            return;
        }
    }
    failedShown_ = failed;
    if (observeOnly) return;
    // Comes before the advise-only branch, so tutorial taps are advised as well. While the
    // tutorial waits for a tap, no popup is pressed and no run tap is made.
    if (PlayTutorial()) return;
    if (adviseOnly) {
        PlayRun();
        return;
    }
    // Screens are answered by pressing their button, as a player would, a moment after they appear.
    ChapterFinishedPopupScript* chapterPopup = manager->chapterFinishedPopupScript.get();
    const bool screenShown = failed || Shown(chapterPopup) || (startScreen_ && Shown(startScreen_.get()));
    screenFrames_ = screenShown ? screenFrames_ + 1 : 0;
    if (screenShown) {
        if (screenFrames_ < kScreenReactionFrames) return;
        // Restarting the count makes a press that had no effect repeat: on the 12th frame, then on
        // the 24th, and so on while a screen stays up.
        screenFrames_ = 0;
        if (failed)
            Press(manager->levelFailedPopupScript->retryButton.get());
        else if (Shown(chapterPopup))
            Press(chapterPopup->continueButton.get());
        else
            Press(startScreen_->tapToPlayButton.get());
        return;
    }
    PlayRun();
}

// Makes at most one press per call and keeps no memory of its progress. The next call reads the
// menu afresh and picks the step that fits, so an ineffective press is simply tried again.
void Autoplayer::PlayMenu(MainMenuManager& menu) {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    if (++menuFrames_ < kScreenReactionFrames) return;
    menuFrames_ = 0;
    if (engine::Object* terms = menu.legalTermsCanvasObject.get(); terms && terms->activeInHierarchy()) {
        if (auto* panel = terms->GetComponent<LegalTermsPanelScript>())
            Press(panel->acceptLegalTermsButton.get());
        return;
    }
    // A first start's free character: the first one, then its confirmation.
    if (engine::Object* first = menu.firstCharacterSelectPopup.get(); first && first->activeInHierarchy()) {
        if (auto* popup = first->GetComponent<FirstCharacterPopup>()) {
            // A negative index means nothing is picked yet. One call presses the first character,
            // and a later one, seeing the index set, presses confirm.
            if (popup->currentSelectedIndex < 0 && !popup->allCharacterButtons.empty())
                Press(popup->allCharacterButtons.front().get());
            else
                Press(popup->confirmCharacterButton.get());
        }
        return;
    }
    // The world being played, or the furthest one open before it.
    int world = std::clamp(data->CurrentGameplayWorld, 0, int(menu.allWorldButtons.size()) - 1);
    // Steps down past worlds whose button is missing or not interactable. World 0 is not tested;
    // the search stops there at the latest.
    while (world > 0 &&
           !(menu.allWorldButtons[size_t(world)] && menu.allWorldButtons[size_t(world)]->interactable))
        --world;
    SelectLevelPageScript* levels = menu.SelectLevelPagesScript.get();
    // Waits for full opacity, so a page that is still fading in is not yet treated as open.
    const bool levelPageShown =
        menu.allMenuPages.size() > 1 && menu.allMenuPages[1] && menu.allMenuPages[1]->alpha == 1.0f;
    if (levelPageShown && levels && menu.SelectedGameplayWorld == world) {
        const int highest = data->ReturnHighestLevelUnlocked(world);
        engine::ui::HorizontalScrollSnap* pager = levels->levelsPageScrollSnap.get();
        // Waits until the pager rests on the tab holding the level, since the press aims at the
        // button's place on screen. The integer division gives the tab: with 10 levels to a tab,
        // index 12 would be on tab 1.
        if (!pager || pager->isMoving() ||
            pager->CurrentPage() != highest / SelectLevelPageScript::kLevelsPerTab)
            return;
        if (size_t(highest) < levels->allLevelButtons.size() && levels->allLevelButtons[size_t(highest)])
            Press(levels->allLevelButtons[size_t(highest)]->buttonImage.get());
        return;
    }
    engine::ui::HorizontalScrollSnap* pager = menu.mainMenuScrollSnap.get();
    if (!pager || pager->isMoving()) return;
    // World w sits on screen w + 1, after the home screen; page over to it as a finger would.
    const int screen = world + 1;
    // Moves one page per press. From page 0 to world index 1, which is screen 2, it presses next
    // twice and then the world's button.
    if (pager->CurrentPage() < screen)
        Press(pager->nextButton ? pager->nextButton->GetComponent<engine::ui::Button>() : nullptr);
    else if (pager->CurrentPage() > screen)
        Press(pager->prevButton ? pager->prevButton->GetComponent<engine::ui::Button>() : nullptr);
    else
        Press(menu.allWorldButtons[size_t(world)].get());
}

bool Autoplayer::PlayTutorial() {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || !tutorial->gameObject().activeInHierarchy()) return false;
    // A chat box is read for a moment and tapped away; a tap prompt is answered the same way.
    const bool prompt = tutorial->tutorialTapCanvas && tutorial->tutorialTapCanvas->activeInHierarchy();
    if (!tutorial->allowCountingChats && !prompt) {
        // Clearing the count while nothing waits gives the next chat box its full reading time.
        tutorialFrames_ = 0;
        return false;
    }
    if (++tutorialFrames_ >= kScreenReactionFrames) {
        tutorialFrames_ = 0;
        Tap();
    }
    return true;
}

void Autoplayer::Trace(GameManager& manager, const PlayerController* player) {
    const long long frame = engine::Time::frameCount();
    const DataManager* data = DataManager::Instance();
    // tracedLevel_ starts at -1, so the first level placed gets its line too.
    if (data && manager.currentLevel() && data->CurrentGlobalLevelIndex() != tracedLevel_) {
        tracedLevel_ = data->CurrentGlobalLevelIndex();
        trace_.push_back(std::to_string(frame) + " level " + std::to_string(data->CurrentGameplayWorld + 1) +
                         " " + std::to_string(data->CurrentGameplayChapter + 1) + " " +
                         std::to_string(data->CurrentGameplayLevelLocalIndex + 1));
        // Keeps a new level's list from looking like progress. If 3 waypoints were left and the
        // new level has 2, then 2 < 3 would log a passed waypoint; against 0 it does not.
        waypointsLeft_ = 0;
    }
    if (player && player->waypointObjects) {
        const size_t left = player->waypointObjects->size();
        if (left < waypointsLeft_) {
            const engine::Vec3 p = player->transform().position();
            char line[96];
            std::snprintf(line, sizeof line, "%lld waypoint %.2f %.2f %.2f", frame, double(p.x), double(p.y),
                          double(p.z));
            trace_.emplace_back(line);
        }
        waypointsLeft_ = left;
    }
    if (player && player->lostRuns() > tracedLosses_) {
        const engine::Vec3 p = player->transform().position();
        char line[96];
        std::snprintf(line, sizeof line, "%lld lost %.2f %.2f %.2f", frame, double(p.x), double(p.y),
                      double(p.z));
        trace_.emplace_back(line);
    }
    // Follows the player's count downwards as well, so a new player that starts from zero has its
    // first loss noticed.
    tracedLosses_ = player ? player->lostRuns() : 0;
    if (manager.GatheredDiamonds > tracedDiamonds_ || manager.GatheredAchivPoints > tracedPoints_)
        trace_.push_back(std::to_string(frame) + " pickup " + std::to_string(manager.GatheredDiamonds) + " " +
                         std::to_string(manager.GatheredAchivPoints));
    // Copied even when lower, so counters that restart with a level make no line until they rise
    // again.
    tracedDiamonds_ = manager.GatheredDiamonds;
    tracedPoints_ = manager.GatheredAchivPoints;
}

void Autoplayer::PlayRun() {
    GameManager* manager = GameManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!player || player->NoPlayerFunctionality || player->waypointData.empty() ||
        player->waypointObjects->empty())
        return;
    // Holds back until the control area has triggers to receive the tap.
    if (!manager->playerControlButton || manager->playerControlButton->triggers.empty()) return;
    // The fronts of the two lists describe the same waypoint: one gives its place, the other the
    // move to make there.
    const engine::Ref<engine::Transform>& next = player->waypointObjects->front();
    if (!next) return;
    const ArrowDir move = player->waypointData.front();
    const engine::Vec3 position = player->transform().position();
    const engine::Vec3 heading = HeadingOf(player->CurrentDirection);
    // The tap lands on the next frame, after the character has run on for one more frame.
    const float step = player->characterSpeedNow() * engine::Time::deltaTime();
    // A person's lateness moves the tap that much further along the road (earliness: that much before).
    const float late = TimingOffset(next.get()) * player->characterSpeedNow();
    // Distance still to go once the tap takes effect. At speed 6 and 60 frames a second, step is
    // 0.1, so a waypoint 0.14 ahead gives 0.04. A lateness of 0.05 s adds 0.3, and the same 0.04
    // is reached when the waypoint is 0.16 behind.
    const float ahead = glm::dot(next->position() - position, heading) - step + late;
    if (move == ArrowDir::Jump) {
        // The waypoint can still be at the front while the runner is in the air, and must not draw
        // a second tap.
        if (player->isJumping()) return;
        // Timing overrides jumpTiming: a person's offset is built into ahead, which the edge rules
        // do not use.
        if (jumpTiming == JumpTiming::Lead || timing_.enabled) {
            if (ahead <= jumpLead) Tap();
        } else {
            TapJumpAtEdge(*player, next->position(), heading);
        }
    } else if (ahead <= step * 0.5f) {
        // Half a step picks the frame whose predicted position lies nearest the corner. With a
        // step of 0.1, 0.14 is too early and the following frame's 0.04 taps.
        Tap();
    }
}

void Autoplayer::TapJumpAtEdge(const PlayerController& player, const engine::Vec3& waypoint,
                               const engine::Vec3& heading) {
    // The tap is read in the next frame, after none, one or two physics steps of running.
    const float physicsStep = player.characterSpeedNow() * engine::Time::fixedDeltaTime();
    const float frameStep = player.characterSpeedNow() * engine::Time::deltaTime();
    const engine::Vec3 p = player.transform().position();
    // Uses the straight distance from the present position, height included, with no prediction of
    // the coming frame.
    if (jumpTiming == JumpTiming::Earliest) {
        if (engine::math::Distance(p, waypoint) <= 1.0f) Tap();
        return;
    }
    const float past = glm::dot(p - waypoint, heading);
    // The latest jump is taken beyond the waypoint, so nothing happens before it is reached.
    if (past < 0) return;
    // Where the runner would begin to slide off the gap's near edge (its round bottom holds it a little).
    const float edge = 1.0f - road::kPieceSpacing + road::kPieceSize / 2 + 0.15f;
    // Headings are unit vectors along an axis, so z is 1 when running forward and 0 when running
    // sideways.
    const bool forward = heading.z > 0.5f;
    float limit = std::min(edge, 0.95f);
    if (forward) limit = std::min(limit, 0.8f);
    const bool dropping = p.y < road::kStandingPivot - 0.02f;
    // Taps when waiting another frame could overshoot the limit. At speed 6 with physics steps of
    // 0.02 s and 60 frames a second the reserve is 2 * 0.12 + 0.1 = 0.34, so a limit of 0.8 taps
    // from 0.46 past the waypoint. A runner already sinking taps at once.
    if (dropping || past + 2 * physicsStep + frameStep >= limit) Tap();
}

// The first call decides the outcome, and done_ stops later ones and Update. The report is written
// before the game is asked to quit; when observing or advising, the game is left running.
void Autoplayer::Finish(bool completedAll) {
    if (done_) return;
    done_ = true;
    report_.finished = completedAll;
    WriteReport();
    if (!observeOnly && !adviseOnly) engine::Engine::Get().Quit();
}

// Covers a game closed before play ended, leaving finished at false. After Finish has written the
// file, this call leaves it as it is.
void Autoplayer::OnApplicationQuit() { WriteReport(); }

// The ordered JSON type keeps the keys in the order given here. Worlds, chapters, levels and
// artefacts are stored from 0 and written from 1; failed runs omit the stars, which are just a -1
// marker there.
std::string Autoplayer::ReportJson(const Report& r) {
    using Json = nlohmann::ordered_json;
    auto levels = [](const std::vector<LevelResult>& list, bool withStars) {
        Json out = Json::array();
        for (const LevelResult& l : list) {
            Json level{{"world", l.world + 1}, {"chapter", l.chapter + 1}, {"level", l.level + 1}};
            if (withStars) level["stars"] = l.stars;
            out.push_back(std::move(level));
        }
        return out;
    };
    // Milliseconds are all a reader of the report compares.
    auto seconds = [](double s) { return std::round(s * 1000.0) / 1000.0; };
    Json artefacts = Json::array();
    for (int a : r.artefactsFound) artefacts.push_back(a + 1);
    const Json report{{"finished", r.finished},
                      {"chaptersCompleted", r.chaptersCompleted},
                      {"levelsCompleted", r.completed.size()},
                      {"levelsFailed", r.failed.size()},
                      {"revives", r.revives},
                      {"diamonds", r.diamonds},
                      {"artefactFound", !r.artefactsFound.empty()},
                      {"artefactsFound", std::move(artefacts)},
                      {"frames", r.frames},
                      {"gameSeconds", seconds(r.gameSeconds)},
                      {"wallSeconds", seconds(r.wallSeconds)},
                      {"completed", levels(r.completed, true)},
                      {"failed", levels(r.failed, false)}};
    return report.dump(2) + "\n";
}

bool Autoplayer::WriteReport() {
    // The totals are refreshed before the early returns, so report() is up to date even with no
    // path set or the file already written.
    report_.frames = engine::Time::frameCount() - frameStart_;
    report_.gameSeconds = engine::Time::time() - gameStart_;
    report_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    if (DataManager* data = DataManager::Instance()) {
        // A net change: from 500 to 620 gives 120, and diamonds spent on the way lower it,
        // possibly below zero.
        report_.diamonds = data->CurrentGlobalData.CurrencyPoints - startupCurrency_;
        report_.artefactsFound.clear();
        for (int i = 0; i < GlobalData::kArtefactCount; ++i)
            if (data->CurrentGlobalData.ArtefactsLockState[size_t(i)] == 1 &&
                (size_t(i) >= artefactsAtStart_.size() || artefactsAtStart_[size_t(i)] != 1))
                report_.artefactsFound.push_back(i);
    }
    // Having no path counts as success, so callers need not treat a run without a report
    // specially.
    if (reportPath.empty() || written_) return true;
    if (reportFailed_) return false;
    if (const auto error = engine::files::WriteUserFileAtomically(reportPath, ReportJson(report_))) {
        engine::log::Error("Autoplay report not written: ", *error);
        reportFailed_ = true;
        return false;
    }
    written_ = true;
    return true;
}

}  // namespace tapway
