#pragma once
// Base of everything the UI draws (images, texts). A graphic fills its object's rect; with
// `raycastTarget` it also catches the pointer there, even when fully transparent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class UiService;

// What a graphic needs to add its geometry.
struct DrawContext {
    MeshBuilder& mesh;
    RectLayout layout;
    float alpha = 1;          // product of the enclosing canvas groups
    float pixelsPerUnit = 1;  // of the canvas
    UiService* service = nullptr;
};

class Graphic : public Component {
  public:
    Vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Multiplied into the colour by the selectable that owns this graphic (tint by state).
    Vec4 tint{1, 1, 1, 1};
    Vec4 DrawColor(float groupAlpha) const {
        Vec4 c = color * tint;
        c.a *= groupAlpha;
        return c;
    }
    void SetAlpha(float a) { color.a = a; }

    virtual void Populate(DrawContext& context) = 0;
};

}  // namespace engine::ui
