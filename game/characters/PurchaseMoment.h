#pragma once
// What a purchase looks like in the confirmation before the page shows the character owned: the bought
// character makes a whole turn, a gold flash and a ring of sparks burst behind it and the purchase sound
// plays; then the popup closes and the page is refreshed. It runs on real time (a paused level too).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace tapway {

class PortraitTurntable;

class PurchaseMoment : public engine::Behaviour<PurchaseMoment> {
  public:
    static constexpr float kDuration = 1.3f;  // seconds from the BUY tap to the page showing it owned
    static constexpr float kTurnSeconds = 1.1f;

    engine::Ref<engine::Object> burst;  // shown while the moment plays
    engine::Ref<engine::ui::Image> flash;
    engine::Ref<engine::ui::Image> ring;
    std::vector<engine::Ref<engine::ui::Image>> sparks;

    // Starts the moment for `turntable`'s character; `whenDone` runs once, when it ends or is cut short
    // (the popup hidden by the back key, the page closed).
    void Play(PortraitTurntable* turntable, std::function<void()> whenDone);
    // Ends it now; `whenDone` runs if it has not.
    void Finish();

    bool playing() const { return playing_; }
    float elapsed() const { return elapsed_; }

    void Update() override;
    void OnDisable() override;

  private:
    void Draw(float t);

    bool playing_ = false;
    float elapsed_ = 0;
    engine::Ref<PortraitTurntable> turntable_;
    std::function<void()> whenDone_;
};

}  // namespace tapway
