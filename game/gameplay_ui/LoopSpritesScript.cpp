/*
 * Steps through a list of sprites on the image of its own object, in a named routine that lives
 * from OnEnable to OnDisable. The index is kept in between, so showing the object again continues
 * with the next picture.
 */
#include "game/gameplay_ui/LoopSpritesScript.h"

#include "engine/core/Object.h"

namespace tapway {

void LoopSpritesScript::OnEnable() {
    imageToChangeSprite = gameObject().GetComponent<engine::ui::Image>();
    StartRoutine("SwitchSprite", SwitchSprite());
}

void LoopSpritesScript::OnDisable() { StopRoutine("SwitchSprite"); }

engine::Routine LoopSpritesScript::SwitchSprite() {
    // One loop stands for the routine that starts itself again by name.
    for (;;) {
        if (allSprites.empty()) co_return;
        // Catches an index set from outside or left over from a longer list.
        if (spriteIndex < 0 || size_t(spriteIndex) >= allSprites.size()) spriteIndex = 0;
        if (imageToChangeSprite) imageToChangeSprite->sprite = allSprites[size_t(spriteIndex)];
        if (spriteIndex < int(allSprites.size()) - 1)
            spriteIndex += 1;
        else
            spriteIndex = 0;
        co_await engine::Wait(switchSpeed);
    }
}

}  // namespace tapway
