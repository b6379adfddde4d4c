#pragma once
// A looping flip-book on an image: its pictures one after another, each for `switchSpeed` seconds of game
// time, while the object is active.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace tapway {

class LoopSpritesScript : public engine::Behaviour<LoopSpritesScript> {
  public:
    std::vector<engine::ui::Sprite> allSprites;
    float switchSpeed = 0.5f;
    int spriteIndex = 0;
    engine::Ref<engine::ui::Image> imageToChangeSprite;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine SwitchSprite();
};

}  // namespace tapway
