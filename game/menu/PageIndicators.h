#pragma once
// Paging hints of the scroll-snap controls: one indicator per screen with two bobbing arrows, and the
// previous/next buttons made usable only where there is a page to go to.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/ScrollSnap.h"

namespace tapway {

namespace paging {
// How far (0-20) the arrows have swung towards the centre at game time t: up and back every 2 s.
float ArrowSwing(float t);
// Moves the two arrows to their swung positions about x = 0 (y and z at 0).
void SwingArrows(const std::array<engine::Ref<engine::Object>, 2>& arrows, float rightArrowStaticPos,
                 float t);
// Shows both arrows, then hides the previous one on the first page and the next one on the last.
void ShowArrowsFor(const std::array<engine::Ref<engine::Object>, 2>& arrows, int page, int pages);
float LocalX(const engine::Ref<engine::Object>& object);
}  // namespace paging

class PageIndicatorTextManager : public engine::Behaviour<PageIndicatorTextManager> {
  public:
    std::vector<engine::Ref<engine::Object>> allPageIndicatorTexts;
    std::array<engine::Ref<engine::Object>, 2> pageArrows;

    void Start() override;
    void Update() override;
    void OnIndicatorUpdate();

  private:
    engine::Ref<engine::ui::HorizontalScrollSnap> horizontalScrollSnap;
    float rightArrowStaticPos = 0;
};

class ToggleNavigationButtons : public engine::Behaviour<ToggleNavigationButtons> {
  public:
    void Awake() override;
    void Start() override { CalculateToggles(); }
    void CalculateToggles();
    static void ToggleButtons(engine::ui::ScrollSnap& snap, bool prev, bool next);
    // Previous and next usable for page p of n.
    static std::array<bool, 2> TogglesFor(int page, int pages);

  private:
    void OnPageChange(int page);
    engine::ui::ScrollSnap* Snap() const;
};

}  // namespace tapway
