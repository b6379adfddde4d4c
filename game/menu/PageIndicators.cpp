/*
 * Drives the hints of paged scroll views from two independent behaviours. PageIndicatorTextManager
 * lights one indicator per page and swings its arrows on each update through the stateless paging
 * helpers, which other pages can share. ToggleNavigationButtons instead listens to the scroll
 * snap's page changes and sets which of its two buttons respond. Both tolerate unset references,
 * so a partly wired page still runs.
 */
#include "game/menu/PageIndicators.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace tapway {
namespace paging {

float ArrowSwing(float t) {
    // The clamp keeps a negative time at 0. At t = 1.5 the product is 30, which is past the turn
    // at 20, so the swing is 40 - 30 = 10.
    const float x = std::fmod(std::max(0.0f, t * 20.0f), 40.0f);
    return x <= 20.0f ? x : 40.0f - x;
}

float LocalX(const engine::Ref<engine::Object>& object) {
    return object ? engine::ui::RectOf(*object).localPosition().x : 0.0f;
}

void SwingArrows(const std::array<engine::Ref<engine::Object>, 2>& arrows, float rightArrowStaticPos,
                 float t) {
    const float d = ArrowSwing(t);
    // The left arrow mirrors the right one: with a rest position of 100 and a swing of 5 they
    // stand at -95 and 95.
    if (arrows[0]) engine::ui::RectOf(*arrows[0]).SetLocalPosition({-(rightArrowStaticPos - d), 0});
    if (arrows[1]) engine::ui::RectOf(*arrows[1]).SetLocalPosition({rightArrowStaticPos - d, 0});
}

void ShowArrowsFor(const std::array<engine::Ref<engine::Object>, 2>& arrows, int page, int pages) {
    for (auto& arrow : arrows)
        if (arrow) arrow->SetActive(true);
    // With a single page both tests hold, so neither arrow stays.
    if (page == 0 && arrows[0]) arrows[0]->SetActive(false);
    if (page + 1 == pages && arrows[1]) arrows[1]->SetActive(false);
}

}  // namespace paging

void PageIndicatorTextManager::Start() {
    horizontalScrollSnap = gameObject().GetComponent<engine::ui::HorizontalScrollSnap>();
    OnIndicatorUpdate();
    // Must be read before the first Update moves the arrow, or the rest position would include
    // part of a swing.
    rightArrowStaticPos = paging::LocalX(pageArrows[1]);
}

void PageIndicatorTextManager::Update() {
    paging::SwingArrows(pageArrows, rightArrowStaticPos, engine::Time::time());
}

void PageIndicatorTextManager::OnIndicatorUpdate() {
    const int page = horizontalScrollSnap ? horizontalScrollSnap->CurrentPage() : 0;
    for (auto& indicator : allPageIndicatorTexts)
        if (indicator) indicator->SetActive(false);
    // A negative page turns into a huge size_t and fails the bounds test, leaving all indicators
    // off.
    if (size_t(page) < allPageIndicatorTexts.size() && allPageIndicatorTexts[size_t(page)])
        allPageIndicatorTexts[size_t(page)]->SetActive(true);
    paging::ShowArrowsFor(pageArrows, page, int(allPageIndicatorTexts.size()));
}

engine::ui::ScrollSnap* ToggleNavigationButtons::Snap() const {
    // The horizontal snap wins if the object carries both kinds.
    if (auto* h = gameObject().GetComponent<engine::ui::HorizontalScrollSnap>()) return h;
    return gameObject().GetComponent<engine::ui::VerticalScrollSnap>();
}

void ToggleNavigationButtons::Awake() {
    if (engine::ui::ScrollSnap* snap = Snap()) {
        const engine::Ref<ToggleNavigationButtons> self(this);
        snap->onPageChange.AddListener([self](int page) {
            if (ToggleNavigationButtons* t = self.get()) t->OnPageChange(page);
        });
    }
}

std::array<bool, 2> ToggleNavigationButtons::TogglesFor(int page, int pages) {
    // Has to come before the first-page test, which would otherwise leave "next" usable on a lone
    // page.
    if (pages == 1) return {false, false};
    if (page == 0) return {false, true};
    return {true, page + 1 != pages};
}

void ToggleNavigationButtons::CalculateToggles() {
    if (engine::ui::ScrollSnap* snap = Snap()) {
        const auto t = TogglesFor(snap->CurrentPage(), snap->PageCount());
        ToggleButtons(*snap, t[0], t[1]);
    }
}

void ToggleNavigationButtons::OnPageChange(int page) {
    if (engine::ui::ScrollSnap* snap = Snap()) {
        // Takes the page from the event, not from CurrentPage(), so the result does not depend on
        // when the snap updates its own page.
        const auto t = TogglesFor(page, snap->PageCount());
        ToggleButtons(*snap, t[0], t[1]);
    }
}

void ToggleNavigationButtons::ToggleButtons(engine::ui::ScrollSnap& snap, bool prev, bool next) {
    if (snap.nextButton)
        if (auto* b = snap.nextButton->GetComponent<engine::ui::Button>()) b->interactable = next;
    if (snap.prevButton)
        if (auto* b = snap.prevButton->GetComponent<engine::ui::Button>()) b->interactable = prev;
}

}  // namespace tapway
