/*
 * Builds the common UI pieces and returns the new component or object, so the caller can go on
 * adjusting it.
 */
#include "engine/ui/Widgets.h"

#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

Sprite SpriteOf(SpriteShape shape) {
    UiService* ui = UiService::Get();
    return ui ? ui->GetSprite(shape) : Sprite{};
}

Image& AddPanel(Object& object, SpriteShape shape, Vec4 color) {
    Image& img = object.AddComponent<Image>();
    // Slicing keeps the rounded corners in shape when the panel is stretched.
    img.SetSprite(SpriteOf(shape),
                  shape == SpriteShape::RoundedRect ? Image::Type::Sliced : Image::Type::Simple);
    img.color = color;
    return img;
}

Object& AddBox(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    Object& o = CreateUiObject(name, parent);
    RectOf(o).Place(anchor, position, size);
    return o;
}

Text& AddLabel(Object& parent, const std::string& name, const std::string& content, int fontSize,
               Vec4 color) {
    Object& o = CreateUiObject(name, parent);
    RectOf(o).FillParent();
    Text& t = o.AddComponent<Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    // The label covers its whole parent and is drawn after it, so as a raycast target it would be
    // hit first.
    t.raycastTarget = false;
    return t;
}

}  // namespace engine::ui
