#pragma once
// The generator as a scene component: designer settings, a new road on start and on each GenerateLevel().
// Turning the layout into scene objects is the `builder` hook's job (the test scene supplies it).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "game/gameplay/levels/LevelLayout.h"
#include "game/tools/PathGeneratorCore.h"

namespace tapway {

// The designer settings are the core's own fields, so the component and the core share one set of defaults.
class LevelPathGenerator : public engine::Behaviour<LevelPathGenerator>, public LevelPathSettings {
  public:
    // Receives every new road; it replaces the previous level's objects.
    std::function<void(const LevelLayout&)> builder;
    // Draw source for tests; empty means engine::Random.
    RangeDraw draw;
    engine::Ref<engine::ui::Button> generateButton;
    // The jewel holder of the road's objects, set by whoever builds them.
    engine::Ref<engine::Transform> levelJewelsHolder;

    // Before the first frame, so a builder set after AddComponent sees the first road; then the generate
    // button is bound.
    void Start() override;
    const LevelLayout& GenerateLevel();
    // Shows every jewel of the current road again (a retry).
    void RestorePickableObjects();
    const LevelLayout& CurrentLayout() const { return layout_; }
    int TotalJewels() const { return int(layout_.jewels.size()); }

    const LevelPathSettings& Settings() const { return *this; }

  private:
    LevelLayout layout_;
};

}  // namespace tapway
