#pragma once
// The headless gameplay world with the UI running on a 1080x1920 screen (one canvas unit per pixel), and
// taps aimed at controls the way a player's finger lands on them.
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/core/DataManager.h"
#include "tests/scenarios/GameplayFixture.h"

namespace tapway::scenario {

// Online or offline as the test says, through the store's reachability check.
struct Reachability {
    static inline bool online = false;
    static bool Check() { return online; }
    explicit Reachability(bool isOnline) {
        online = isOnline;
        DataManager::SetReachabilityCheck(&Reachability::Check);
    }
    ~Reachability() { DataManager::SetReachabilityCheck(nullptr); }
};

class ScreensWorld : public GameplayWorld {
  public:
    explicit ScreensWorld(const LevelLayout& level) : GameplayWorld(level) { Setup(); }
    explicit ScreensWorld(Source source) : GameplayWorld(std::move(source)) { Setup(); }
    ~ScreensWorld() { engine::Screen::SetSize(1080, 1920); }

    // A finger on the middle of a control, lifted on the next frame; runs that one frame.
    void Tap(engine::Object& control) {
        const engine::ui::Rect r = engine::ui::RectOf(control).ScreenRect();
        TapScreen((r.min + r.max) * 0.5f);
    }
    void Tap(engine::ui::Button& button) { Tap(button.gameObject()); }
    void TapScreen(engine::Vec2 pixels) {
        input().Queue({engine::InputEvent::Type::PointerDown, pixels});
        Frames(1);
        input().Queue({engine::InputEvent::Type::PointerUp, pixels});
    }
    void BackKey() {
        input().Queue({engine::InputEvent::Type::KeyDown, {}, 0, engine::Key::Back});
        input().Queue({engine::InputEvent::Type::KeyUp, {}, 0, engine::Key::Back});
    }

  private:
    void Setup() {
        engine::Screen::SetSize(1080, 1920);
        engine::ui::InstallUi(engine());
    }
};

}  // namespace tapway::scenario
