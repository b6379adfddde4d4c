#pragma once
// The UI's engine service. At the start of each frame it turns the pointer's events into UI events on
// the topmost raycast target under the pointer (hit testing in reverse drawing order); after the updates
// it arranges the layout containers, lays out every canvas and submits one overlay list per canvas, lowest
// sort order first.
//
// Add it after the InputService (it reads this frame's input) and after the renderer (it uploads its
// textures there); without a renderer the lists are still built, for tests.
//
// Enter and exit follow touch rules unless `pointerHover` is set: the pointer is over nothing while it
// is up, so a release exits every control and a tap enters and exits it. With `pointerHover` (a mouse),
// hovering enters and leaves controls without a press.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"

namespace engine {
class Engine;
}

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;

// One object met while walking a canvas in drawing order, with what its ancestors impose on it.
struct UiNode {
    Object* object = nullptr;
    RectLayout layout;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    std::optional<Rect> clip;  // canvas units
};

class UiService : public Service {
  public:
    explicit UiService(Engine& engine);
    ~UiService() override;

    static UiService* Get();  // of the running engine, or null

    void BeginFrame() override;
    void AfterUpdate() override;

    bool pointerHover = false;
    float dragThreshold = 10;  // pixels the pointer must move while pressed before a drag begins

    // The pointer is over a raycast target (a tap there belongs to the UI, not the game).
    bool IsPointerOverGameObject() const;
    // Topmost raycast target at a screen point, or null.
    Object* Raycast(Vec2 screenPoint) const;
    // A finger's tap at a screen point (press and release), handled at once; nothing while a pointer is down.
    void TapAt(Vec2 screenPoint);

    // Root canvases in drawing order (sort order, then creation order).
    std::vector<Canvas*> Canvases() const;
    // Walks a canvas in drawing order; return false from the visitor to skip an object's children.
    void Walk(Canvas& canvas, const std::function<bool(const UiNode&)>& visit) const;

    // The lists built by the last AfterUpdate, one per canvas drawn.
    const std::vector<DrawList2D>& drawLists() const { return lists_; }

    // Shared drawing resources.
    const text::FontSet* Fonts();
    text::GlyphAtlas* Atlas() { return &atlas_; }
    TextureId GlyphPageTexture(int page);
    // The service's sprite atlas: the shapes asked for so far (all of them once PrepareSprites is done).
    const SpriteAtlas& Sprites();
    // Draws the shape into the atlas when it is not there yet; its texture follows before the next draw.
    Sprite GetSprite(SpriteShape shape);
    // Draws up to `count` shapes not drawn yet, so later screens find them ready; true once all are.
    bool PrepareSprites(int count);

    // Keyboard focus of input fields; `textInputWanted` tells the window to open text entry.
    void SetFocus(InputField* field);
    void ClearFocus(InputField* field);
    InputField* focused() const { return focused_.get(); }
    bool textInputWanted() const { return focused_.get() != nullptr; }

  private:
    struct PointerState {
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 position{};
        Vec2 pressPosition{};
        Ref<Object> pressHandler;  // got the down (or would get the click)
        Ref<Object> clickHandler;
        Ref<Object> dragHandler;
        std::vector<Ref<Object>> hovered;
    };

    void PointerDown(Vec2 p);
    void PointerUp(Vec2 p);
    void PointerMove(Vec2 p);
    void UpdateHover(Object* hit, const PointerEventData& e);
    // Arranges the layout containers whose window, direction or size changed.
    void ArrangeLayouts();
    void UploadGlyphPages();
    // After the GPU lost its textures, gives it the glyph pages and the sprite atlas again.
    void RestoreTextures(Renderer& renderer);

    Engine& engine_;
    PointerState pointer_;
    std::vector<DrawList2D> lists_;
    std::unique_ptr<text::FontLibrary> fonts_;
    bool fontsTried_ = false;
    text::GlyphAtlas atlas_;
    std::vector<TextureId> pageTextures_;
    std::unique_ptr<SpriteAtlas> sprites_;
    Ref<InputField> focused_;
    unsigned long long texturesLostSeen_ = 0;
};

// Finds the first object from `start` up through its parents with a component handling `kind`.
Object* FindPointerHandler(Object* start, PointerEventKind kind);
// Sends the event to every component of `object` that handles `kind`; failures go to the log.
void SendPointerEvent(Object& object, PointerEventKind kind, const PointerEventData& e);

}  // namespace engine::ui
