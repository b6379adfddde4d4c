/*
 * Runs a short timed effect: Play starts it, Update advances the clock and redraws, and Finish
 * stops it and hands control back through the callback. Running out of time, being disabled and a
 * new Play all lead to Finish, which does nothing unless a moment is playing. Draw works out every
 * picture from the elapsed time alone, so nothing is carried from frame to frame.
 */
#include "game/characters/PurchaseMoment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/audio/SoundManager.h"
#include "game/characters/CharacterPortraits.h"

namespace tapway {
namespace {

// The share of a phase done at time t, held within 0..1: the sparks' phase, from 0.03 for 0.97 s,
// is at 0.5 when t is 0.515.
float Progress(float t, float start, float length) { return std::clamp((t - start) / length, 0.0f, 1.0f); }
float EaseOut(float p) { return 1 - (1 - p) * (1 - p) * (1 - p); }

// A fully faded image is switched off; the next Play's first Draw switches it on again.
void Paint(engine::ui::Image* image, float size, float alpha, engine::Vec2 at = {0, 0}) {
    if (!image) return;
    engine::ui::RectTransform& rect = engine::ui::RectOf(image->gameObject());
    rect.sizeDelta = {size, size};
    rect.anchoredPosition = at;
    image->color.a = alpha;
    image->gameObject().SetActive(alpha > 0);
}

}  // namespace

void PurchaseMoment::Play(PortraitTurntable* turntable, std::function<void()> whenDone) {
    Finish();  // a moment still running ends before the next
    whenDone_ = std::move(whenDone);
    turntable_ = turntable ? engine::Ref<PortraitTurntable>(*turntable) : engine::Ref<PortraitTurntable>();
    playing_ = true;
    elapsed_ = 0;
    if (turntable_) {
        turntable_->Spin(360, kTurnSeconds);
        // Behind the turning figure, over its stage.
        if (burst) {
            burst->transform().SetParent(turntable_->transform().parent(), false);
            burst->transform().SetAsFirstSibling();
        }
    }
    if (burst) burst->SetActive(true);
    // Drawn at once, or the images would keep their last state until the next Update.
    Draw(0);
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(SoundManager::SoundType::PurchaseSound);
}

void PurchaseMoment::Update() {
    if (!playing_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ >= kDuration) {
        Finish();
        return;
    }
    Draw(elapsed_);
}

void PurchaseMoment::OnDisable() { Finish(); }

void PurchaseMoment::Finish() {
    if (!playing_) return;
    // Cleared before the callback, so a Finish called from inside it returns at once.
    playing_ = false;
    if (burst) burst->SetActive(false);
    if (turntable_) turntable_->Spin(0, 0);
    // Taken first: the action may close the popup, which ends the moment again.
    std::function<void()> done = std::move(whenDone_);
    whenDone_ = {};
    if (done) done();
}

void PurchaseMoment::Draw(float t) {
    // A gold flash that swells and fades, a ring that runs out past it, and sparks thrown outwards, all
    // within the panel.
    const float f = Progress(t, 0, 0.45f);
    // Halfway, at 0.225 s, the flash is already 690 wide (200 + 560 * 0.875) at alpha 0.35.
    Paint(flash.get(), 200 + 560 * EaseOut(f), 0.7f * (1 - f));
    const float r = Progress(t, 0, 0.7f);
    Paint(ring.get(), 160 + 660 * EaseOut(r), 0.7f * (1 - r));
    const float s = Progress(t, 0.03f, 0.97f);
    for (size_t i = 0; i < sparks.size(); ++i) {
        // The half step turns the ring off the axis: four sparks would fly at 45, 135, 225 and 315
        // degrees.
        const float angle = (float(i) + 0.5f) * 2 * std::numbers::pi_v<float> / float(sparks.size());
        const float radius = 120 + 280 * EaseOut(s);
        // Opaque for the first 60% of the phase, then a straight fade: s = 0.8 gives 0.5.
        const float alpha = s < 0.6f ? 1 : (1 - s) / 0.4f;
        Paint(sparks[i].get(), 56 * (1 - 0.5f * s), s >= 1 ? 0 : alpha,
              {radius * std::cos(angle), radius * std::sin(angle)});
    }
}

}  // namespace tapway
