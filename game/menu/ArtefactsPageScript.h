#pragma once
// The artefacts collection page: nine slots, the found ones lit, and the count found.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tapway {

class ArtefactsPageScript : public engine::Behaviour<ArtefactsPageScript> {
  public:
    static constexpr int kArtefacts = 9;
    engine::Ref<engine::ui::Text> foundCountText;
    std::array<engine::Ref<engine::ui::Image>, kArtefacts> artefactSlots;
    engine::Vec4 foundColor{0.98f, 0.75f, 0.3f, 1};
    engine::Vec4 missingColor{1, 1, 1, 0.18f};

    void InitArtefactsPageInfo();
    int foundCount() const { return found_; }

  private:
    int found_ = 0;
};

}  // namespace tapway
