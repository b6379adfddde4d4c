#include "game/scenes/Autoplayer.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/core/DataManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TapControlArea.h"
#include "game/gameplay_ui/ChapterFinishedPopupScript.h"
#include "game/gameplay_ui/LevelFailedPopupScript.h"
#include "game/gameplay_ui/StartGameplayScreen.h"
#include "game/gameplay_ui/TutorialManager.h"

namespace tapway {
namespace {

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

}  // namespace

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

void Autoplayer::Attach(GameManager& manager) {
    manager_ = &manager;
    // Looked up once per scene: a search walks every object of the chapter.
    startScreen_ = engine::Engine::Get().FindObjectOfType<StartGameplayScreen>(true);
    failedShown_ = false;
    lostRunsSeen_ = 0;
    manager.onLevelRecorded = [this](int world, int chapter, int level, int stars) {
        report_.completed.push_back({world, chapter, level, stars});
        failuresInARow_ = 0;
        DataManager* data = DataManager::Instance();
        if (data && level + 1 == data->MaxLevels) {
            report_.chaptersCompleted += 1;
            if (report_.chaptersCompleted >= chaptersToPlay) Finish(true);
        }
    };
}

void Autoplayer::Tap() { TapAt({engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f}); }

void Autoplayer::TapAt(engine::Vec2 pixels) {
    engine::InputService* input = engine::Input::Service();
    const long long frame = engine::Time::frameCount();
    if (!input || frame - lastTapFrame_ < 2) return;
    lastTapFrame_ = frame;
    input->QueueTap(pixels);
}

void Autoplayer::Press(engine::ui::Button* button) {
    if (!button) return;
    const engine::ui::Rect r = engine::ui::RectOf(button->gameObject()).ScreenRect();
    TapAt((r.min + r.max) * 0.5f);
}

void Autoplayer::Update() {
    if (done_) return;
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (manager != manager_.get()) Attach(*manager);

    PlayerController* player = PlayerController::Instance();
    if (player && player->lostRuns() > lostRunsSeen_) {
        lostRunsSeen_ = player->lostRuns();
        if (!Shown(manager->levelFailedPopupScript.get())) report_.revives += 1;
    }
    const bool failed = Shown(manager->levelFailedPopupScript.get());
    if (failed && !failedShown_) {
        DataManager* data = DataManager::Instance();
        if (data)
            report_.failed.push_back({data->CurrentGameplayWorld, data->CurrentGameplayChapter,
                                      data->CurrentGameplayLevelLocalIndex, -1});
        if (++failuresInARow_ >= maxFailuresPerLevel) {
            engine::log::Error("Autoplay gives up after ", failuresInARow_, " lost runs of one level");
            Finish(false);
            return;
        }
    }
    failedShown_ = failed;
    if (PlayTutorial()) return;
    // Screens are answered by pressing their button, as a player would, a moment after they appear.
    ChapterFinishedPopupScript* chapterPopup = manager->chapterFinishedPopupScript.get();
    const bool screenShown = failed || Shown(chapterPopup) || (startScreen_ && Shown(startScreen_.get()));
    screenFrames_ = screenShown ? screenFrames_ + 1 : 0;
    if (screenShown) {
        if (screenFrames_ < kScreenReactionFrames) return;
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

bool Autoplayer::PlayTutorial() {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (!tutorial || !tutorial->gameObject().activeInHierarchy()) return false;
    // A chat box is read for a moment and tapped away; a tap prompt is answered the same way.
    const bool prompt = tutorial->tutorialTapCanvas && tutorial->tutorialTapCanvas->activeInHierarchy();
    if (!tutorial->allowCountingChats && !prompt) {
        tutorialFrames_ = 0;
        return false;
    }
    if (++tutorialFrames_ >= kScreenReactionFrames) {
        tutorialFrames_ = 0;
        Tap();
    }
    return true;
}

void Autoplayer::PlayRun() {
    GameManager* manager = GameManager::Instance();
    PlayerController* player = PlayerController::Instance();
    if (!player || player->NoPlayerFunctionality || player->waypointData.empty() ||
        player->waypointObjects->empty())
        return;
    if (!manager->playerControlButton || manager->playerControlButton->triggers.empty()) return;
    const engine::Ref<engine::Transform>& next = player->waypointObjects->front();
    if (!next) return;
    const ArrowDir move = player->waypointData.front();
    const engine::Vec3 position = player->transform().position();
    const engine::Vec3 heading = HeadingOf(player->CurrentDirection);
    // The tap lands on the next frame, after the character has run on for one more frame.
    const float step = player->characterSpeedNow() * engine::Time::deltaTime();
    const float ahead = glm::dot(next->position() - position, heading) - step;
    if (move == ArrowDir::Jump) {
        if (player->isJumping()) return;
        if (ahead <= jumpLead) Tap();
    } else if (ahead <= step * 0.5f) {
        Tap();
    }
}

void Autoplayer::Finish(bool completedAll) {
    if (done_) return;
    done_ = true;
    report_.finished = completedAll;
    WriteReport();
    engine::Engine::Get().Quit();
}

void Autoplayer::OnApplicationQuit() { WriteReport(); }

std::string Autoplayer::ReportJson(const Report& r) {
    std::ostringstream out;
    auto levels = [&](const std::vector<LevelResult>& list, bool withStars) {
        out << "[";
        for (size_t i = 0; i < list.size(); ++i) {
            const LevelResult& l = list[i];
            out << (i ? ", " : "") << "{\"world\": " << l.world + 1 << ", \"chapter\": " << l.chapter + 1
                << ", \"level\": " << l.level + 1;
            if (withStars) out << ", \"stars\": " << l.stars;
            out << "}";
        }
        out << "]";
    };
    out << "{\n  \"finished\": " << (r.finished ? "true" : "false")
        << ",\n  \"chaptersCompleted\": " << r.chaptersCompleted
        << ",\n  \"levelsCompleted\": " << r.completed.size() << ",\n  \"levelsFailed\": " << r.failed.size()
        << ",\n  \"revives\": " << r.revives << ",\n  \"diamonds\": " << r.diamonds
        << ",\n  \"artefactFound\": " << (r.artefactsFound.empty() ? "false" : "true")
        << ",\n  \"artefactsFound\": [";
    for (size_t i = 0; i < r.artefactsFound.size(); ++i) out << (i ? ", " : "") << r.artefactsFound[i] + 1;
    out << "],\n  \"frames\": " << r.frames;
    char seconds[96];
    std::snprintf(seconds, sizeof seconds, ",\n  \"gameSeconds\": %.3f,\n  \"wallSeconds\": %.3f",
                  r.gameSeconds, r.wallSeconds);
    out << seconds << ",\n  \"completed\": ";
    levels(r.completed, true);
    out << ",\n  \"failed\": ";
    levels(r.failed, false);
    out << "\n}\n";
    return out.str();
}

bool Autoplayer::WriteReport() {
    report_.frames = engine::Time::frameCount() - frameStart_;
    report_.gameSeconds = engine::Time::time() - gameStart_;
    report_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    if (DataManager* data = DataManager::Instance()) {
        report_.diamonds = data->CurrentGlobalData.CurrencyPoints - startupCurrency_;
        report_.artefactsFound.clear();
        for (int i = 0; i < GlobalData::kArtefactCount; ++i)
            if (data->CurrentGlobalData.ArtefactsLockState[size_t(i)] == 1 &&
                (size_t(i) >= artefactsAtStart_.size() || artefactsAtStart_[size_t(i)] != 1))
                report_.artefactsFound.push_back(i);
    }
    if (reportPath.empty() || written_) return true;
    std::string error;
    if (!engine::files::Write(reportPath, ReportJson(report_), &error)) {
        engine::log::Error("Autoplay report not written: ", error);
        return false;
    }
    written_ = true;
    return true;
}

}  // namespace tapway
