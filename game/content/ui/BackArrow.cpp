/*
 * Keeps an image's arrow sprite in step with the layout direction by checking it on enable and on
 * every update; while the direction is unchanged, Follow returns before looking up any component.
 */
#include "game/content/ui/BackArrow.h"

#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"

namespace tapway {

void BackArrow::Follow() {
    const int wanted = engine::ui::LayoutRightToLeft() ? 1 : 0;
    if (wanted == shown_) return;
    auto* image = GetComponent<engine::ui::Image>();
    if (!image) return;
    image->SetSprite(engine::ui::SpriteOf(wanted ? engine::ui::SpriteShape::ArrowRight
                                                 : engine::ui::SpriteShape::ArrowLeft),
                     engine::ui::Image::Type::Simple);
    // Recorded only after the sprite is set, so a call that finds no Image is tried again on the
    // next update.
    shown_ = wanted;
}

BackArrow& PointBack(engine::ui::Image& image) {
    BackArrow& arrow = image.gameObject().AddComponent<BackArrow>();
    arrow.Follow();
    return arrow;
}

}  // namespace tapway
