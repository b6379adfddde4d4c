/*
 * Runs the UI's frame: BeginFrame arranges the layouts and turns input events into pointer events,
 * and AfterUpdate arranges again, builds one draw list per root canvas and submits them. Hit
 * testing and drawing share the same hierarchy walk, so both see the same order, layouts, group
 * settings and clips. The pointer state carries a gesture from press to release across frames.
 * Glyph pages and sprite cells are filled on demand while texts and images are prepared, which is
 * why uploads come after the walk and before the lists are submitted.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

UiService::UiService(Engine& engine) : engine_(engine) {}
UiService::~UiService() = default;

UiService* UiService::Get() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<UiService>() : nullptr;
}

// ---- hierarchy walk -------------------------------------------------------------------------------

std::vector<Canvas*> UiService::Canvases() const {
    std::vector<Canvas*> out;
    engine_.ForEachEnabled<Canvas>([&](Canvas& c) {
        if (Canvas::RootOf(c.gameObject()) == &c) out.push_back(&c);  // nested canvases draw with their root
    });
    // The sort is stable, so canvases with equal sortingOrder keep the order in which the engine
    // listed them.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
// Visits an object before its children, passing down a copy of the parent's node with this
// object's layout and groups folded in. When the visitor returns false, the whole subtree below is
// skipped. The root keeps the layout that Walk gave it instead of computing one from a parent.
void WalkObject(Object& o, const UiNode& parent, bool isRoot,
                const std::function<bool(const UiNode&)>& visit) {
    if (!o.activeSelf() || o.destroyQueued()) return;
    UiNode node = parent;
    node.object = &o;
    if (!isRoot)
        if (auto* rt = o.GetComponent<RectTransform>()) node.layout = rt->Compute(parent.layout);
    // Groups on one object are folded in component order. Under a parent alpha of 0.5, a group
    // with alpha 0.5 gives 0.25; one that ignores its parents gives 0.5 and also discards what
    // earlier groups on the same object contributed.
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
            node.alpha = g->alpha;
            node.interactable = g->interactable;
            node.blocksRaycasts = g->blocksRaycasts;
        } else {
            node.alpha *= g->alpha;
            node.interactable = node.interactable && g->interactable;
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        }
    }
    if (!visit(node)) return;
    // A mask clips only what lies below it: the object itself was visited with the clip it
    // inherited. Nested masks intersect, so a clip can shrink on the way down but never grow.
    UiNode forChildren = node;
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        const Rect r = node.layout.CanvasRect();
        forChildren.clip = node.clip ? node.clip->Intersect(r) : r;
    }
    // Children may be reordered or destroyed by a visitor; walk a copy of the list.
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* c : children) WalkObject(c->gameObject(), forChildren, false, visit);
}
}  // namespace

void UiService::Walk(Canvas& canvas, const std::function<bool(const UiNode&)>& visit) const {
    Object& root = canvas.gameObject();
    // WalkObject checks only each object's own active flag, so an inactive ancestor above the
    // canvas has to be caught here.
    if (!root.activeInHierarchy()) return;
    UiNode top;
    top.layout.local = canvas.CanvasRect();
    WalkObject(root, top, true, visit);
}

// ---- hit testing ----------------------------------------------------------------------------------

Object* UiService::Raycast(Vec2 screenPoint) const {
    const std::vector<Canvas*> canvases = Canvases();
    // Canvases are tried from the highest sorting order down, and the first one with a hit ends
    // the search, so the canvases under it do not receive the point.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas& canvas = **it;
        const Vec2 p = canvas.ScreenToCanvas(screenPoint);
        Object* top = nullptr;  // the last hit in drawing order is the topmost
        Walk(canvas, [&](const UiNode& n) {
            if (!n.blocksRaycasts) return false;
            if (n.clip && !n.clip->Contains(p)) return true;
            for (Graphic* g : n.object->GetComponents<Graphic>()) {
                if (g->raycastTarget && g->enabled() && n.layout.CanvasRect().Contains(p)) {
                    top = n.object;
                    break;
                }
            }
            return true;
        });
        if (top) return top;
    }
    return nullptr;
}

bool UiService::IsPointerOverGameObject() const {
    const InputService* input = engine_.GetService<InputService>();
    return input && Raycast(input->pointerPosition()) != nullptr;
}

// ---- pointer events -------------------------------------------------------------------------------

Object* FindPointerHandler(Object* start, PointerEventKind kind) {
    // Climbs from the object itself towards the root, so a press on a label inside a button
    // reaches the button when nothing on the label takes this kind. A null start gives null.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        Object& o = t->gameObject();
        for (auto& c : o.components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->isActiveAndEnabled() && h->HandlesPointerEvent(kind)) return &o;
        }
    }
    return nullptr;
}

void SendPointerEvent(Object& object, PointerEventKind kind, const PointerEventData& e) {
    // Targets are collected first and checked again before each call, because a handler may
    // destroy or disable a component whose turn is still to come. The Ref then yields null instead
    // of a dangling pointer. An exception is logged and the remaining targets still get the event.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        if (h && c->isActiveAndEnabled() && h->HandlesPointerEvent(kind)) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        try {
            switch (kind) {
                case PointerEventKind::Down:
                    h->OnPointerDown(e);
                    break;
                case PointerEventKind::Up:
                    h->OnPointerUp(e);
                    break;
                case PointerEventKind::Click:
                    h->OnPointerClick(e);
                    break;
                case PointerEventKind::Enter:
                    h->OnPointerEnter(e);
                    break;
                case PointerEventKind::Exit:
                    h->OnPointerExit(e);
                    break;
                case PointerEventKind::BeginDrag:
                    h->OnBeginDrag(e);
                    break;
                case PointerEventKind::Drag:
                    h->OnDrag(e);
                    break;
                case PointerEventKind::EndDrag:
                    h->OnEndDrag(e);
                    break;
            }
        } catch (const std::exception& ex) {
            log::Error("Pointer handler on '", object.name(), "' failed: ", ex.what());
        } catch (...) {
            log::Error("Pointer handler on '", object.name(), "' failed");
        }
    }
}

void UiService::BeginFrame() {
    ArrangeLayouts();  // taps land on this frame's layout
    InputService* input = engine_.GetService<InputService>();
    if (!input) return;
    // Events are replayed one by one in their listed order, so a press and release within the same
    // frame still make a complete click.
    for (const InputEvent& e : input->frameEvents()) {
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                PointerDown(e.position);
                break;
            case InputEvent::Type::PointerUp:
                PointerUp(e.position);
                break;
            case InputEvent::Type::PointerMove:
                PointerMove(e.position);
                break;
            default:
                break;
        }
    }
}

void UiService::UpdateHover(Object* hit, const PointerEventData& e) {
    // Holds the hit object and its ancestors, innermost first. It stays empty when nothing is
    // pressed and hovering is off, so everything hovered before gets its Exit.
    std::vector<Object*> now;
    if (hit && (pointer_.pressed || pointerHover))
        for (Transform* t = &hit->transform(); t; t = t->parent()) now.push_back(&t->gameObject());
    // Leave first (innermost first), then enter (outermost first).
    const std::vector<Ref<Object>> before = pointer_.hovered;
    // Only the difference between the two chains is told: moving from C to D, both children of B,
    // sends Exit to C and Enter to D, while B and its ancestors hear nothing.
    for (const Ref<Object>& r : before) {
        Object* o = r.get();
        if (o && std::find(now.begin(), now.end(), o) == now.end())
            SendPointerEvent(*o, PointerEventKind::Exit, e);
    }
    std::vector<Ref<Object>> next;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        Object* o = *it;
        const bool was =
            std::any_of(before.begin(), before.end(), [o](const Ref<Object>& r) { return r.get() == o; });
        if (!was) SendPointerEvent(*o, PointerEventKind::Enter, e);
    }
    for (Object* o : now) next.emplace_back(o);
    pointer_.hovered = std::move(next);
}

void UiService::PointerDown(Vec2 p) {
    // A new press while one is still held first finishes the old one at its last known position,
    // so its handlers get their Up before the state is overwritten.
    if (pointer_.pressed) PointerUp(pointer_.position);
    PointerEventData e;
    e.position = e.pressPosition = p;
    e.delta = p - pointer_.position;
    pointer_.position = p;
    // Must be set before UpdateHover, which ignores the hit when the pointer is neither pressed
    // nor hovering; otherwise a touch would send no Enter.
    pointer_.pressed = true;
    pointer_.pressPosition = p;
    pointer_.dragging = false;
    Object* hit = Raycast(p);
    e.target = hit;
    UpdateHover(hit, e);

    // A press outside the focused field ends its edit.
    if (InputField* f = focused_.get()) {
        const bool inside = hit && hit->transform().IsChildOf(f->transform());
        if (!inside && !(hit == &f->gameObject())) f->DeactivateInputField();
    }

    Object* down = FindPointerHandler(hit, PointerEventKind::Down);
    Object* click = FindPointerHandler(hit, PointerEventKind::Click);
    Object* drag = FindPointerHandler(hit, PointerEventKind::Drag);
    // Press, click and drag handlers are looked up separately and may be different objects, such
    // as a button on a draggable page. A control that takes only clicks still counts as the
    // pressed one; SendPointerEvent leaves out components that do not take Up.
    pointer_.pressHandler = down ? down : click;
    pointer_.clickHandler = click;
    pointer_.dragHandler = drag;
    pointer_.eligibleForClick = click != nullptr;
    if (down) SendPointerEvent(*down, PointerEventKind::Down, e);
}

void UiService::PointerMove(Vec2 p) {
    PointerEventData e;
    e.position = p;
    e.delta = p - pointer_.position;
    e.pressPosition = pointer_.pressPosition;
    pointer_.position = p;
    Object* hit = (pointer_.pressed || pointerHover) ? Raycast(p) : nullptr;
    e.target = hit;
    UpdateHover(hit, e);
    if (!pointer_.pressed) return;
    Object* drag = pointer_.dragHandler.get();
    if (!drag) return;
    // The distance is measured from the press point, so slow movement adds up over several events.
    // With a threshold of 10 and a press at (100, 100), moving to (106, 106) is 8.5 and starts
    // nothing, while (108, 108) is 11.3 and starts the drag.
    if (!pointer_.dragging && glm::length(p - pointer_.pressPosition) >= dragThreshold) {
        pointer_.dragging = true;
        // A drag takes the gesture over: the pressed control is released without a click.
        if (Object* press = pointer_.pressHandler.get(); press && press != drag)
            SendPointerEvent(*press, PointerEventKind::Up, e);
        // Forgetting the released control keeps PointerUp from sending it a second Up. When the
        // pressed object is also the dragged one it stays, and gets its Up at the release.
        if (pointer_.pressHandler.get() != drag) pointer_.pressHandler.reset();
        pointer_.eligibleForClick = false;
        PointerEventData begin = e;
        // BeginDrag reports the whole travel since the press, including the part below the
        // threshold. The move that starts a drag sends no Drag event of its own.
        begin.delta = p - pointer_.pressPosition;
        SendPointerEvent(*drag, PointerEventKind::BeginDrag, begin);
        return;
    }
    if (pointer_.dragging) SendPointerEvent(*drag, PointerEventKind::Drag, e);
}

void UiService::TapAt(Vec2 p) {
    // A tap is dropped while a press is in progress, since PointerDown would otherwise end that
    // gesture early.
    if (pointer_.pressed) return;
    PointerDown(p);
    PointerUp(p);
}

void UiService::PointerUp(Vec2 p) {
    if (!pointer_.pressed) return;
    // A release away from the last position counts as a move first, so a fast swipe without move
    // events can still start a drag and lose its click.
    if (p != pointer_.position) PointerMove(p);
    PointerEventData e;
    e.position = p;
    e.pressPosition = pointer_.pressPosition;
    Object* hit = Raycast(p);
    e.target = hit;
    if (Object* press = pointer_.pressHandler.get()) SendPointerEvent(*press, PointerEventKind::Up, e);
    Object* click = pointer_.clickHandler.get();
    // The click handler found under the release point must be the one found at the press, so
    // sliding off a button before letting go cancels the click. Up is sent before Click, and
    // EndDrag comes last.
    if (click && pointer_.eligibleForClick && FindPointerHandler(hit, PointerEventKind::Click) == click)
        SendPointerEvent(*click, PointerEventKind::Click, e);
    if (Object* drag = pointer_.dragHandler.get(); drag && pointer_.dragging)
        SendPointerEvent(*drag, PointerEventKind::EndDrag, e);
    pointer_.pressed = pointer_.dragging = pointer_.eligibleForClick = false;
    pointer_.pressHandler.reset();
    pointer_.clickHandler.reset();
    pointer_.dragHandler.reset();
    // With hovering off, a null hit sends Exit to everything still hovered, so a touch leaves no
    // control highlighted after the finger lifts.
    UpdateHover(pointerHover ? hit : nullptr, e);
}

// ---- focus ----------------------------------------------------------------------------------------

void UiService::SetFocus(InputField* field) {
    InputField* old = focused_.get();
    // The new field is stored before the old one is deactivated, so a ClearFocus call for the old
    // field no longer matches and cannot drop the new focus.
    focused_ = field;
    if (old && old != field) old->DeactivateInputField();
}

void UiService::ClearFocus(InputField* field) {
    if (focused_.get() == field) focused_.reset();
}

// ---- drawing --------------------------------------------------------------------------------------

const text::FontSet* UiService::Fonts() {
    // Loading is tried once; after a failure the error is logged a single time and later calls
    // return null, on which Text skips its layout.
    if (!fontsTried_) {
        fontsTried_ = true;
        std::string error;
        fonts_ = text::FontLibrary::Load(Resources::Backend(), &error);
        if (!fonts_) log::Error("UI texts will not show: ", error);
    }
    return fonts_ ? &fonts_->Fonts() : nullptr;
}

TextureId UiService::GlyphPageTexture(int page) {
    if (page < 0) return 0;
    if (size_t(page) >= pageTextures_.size()) pageTextures_.resize(size_t(page) + 1, 0);
    // The reference is taken after the resize, which may move the elements. An id of 0 means no
    // texture yet: without a renderer it stays 0 and creation is tried again on the next call.
    TextureId& id = pageTextures_[size_t(page)];
    if (id == 0 && page < atlas_.PageCount())
        if (auto* r = engine_.GetService<Renderer>()) {
            const text::AtlasPage& p = atlas_.Page(page);
            id = r->CreateTexture(p.width, p.height, TextureFormat::R8, p.pixels.data());
            atlas_.MarkUploaded(page);
        }
    return id;
}

void UiService::RestoreTextures(Renderer& r) {
    // Compares the renderer's loss count with the last one seen, so the work is done once per
    // change. The existing texture ids are refilled rather than replaced, which keeps sprites
    // already handed out valid.
    if (r.texturesLost() == texturesLostSeen_) return;
    texturesLostSeen_ = r.texturesLost();
    for (int i = 0; i < atlas_.PageCount() && size_t(i) < pageTextures_.size(); ++i) {
        if (pageTextures_[size_t(i)] == 0) continue;
        const text::AtlasPage& p = atlas_.Page(i);
        r.UpdateTexture(pageTextures_[size_t(i)], p.width, p.height, TextureFormat::R8, p.pixels.data());
        atlas_.MarkUploaded(i);
    }
    if (sprites_ && sprites_->texture() != 0)
        r.UpdateTexture(sprites_->texture(), SpriteAtlas::kSize, SpriteAtlas::kSize, TextureFormat::RGBA8,
                        sprites_->pixels().data());
}

void UiService::UploadGlyphPages() {
    auto* r = engine_.GetService<Renderer>();
    if (!r) return;
    for (int i = 0; i < atlas_.PageCount(); ++i) {
        const text::AtlasPage& p = atlas_.Page(i);
        if (!p.dirty) continue;
        // A dirty page without a texture stays dirty here; GlyphPageTexture uploads its pixels
        // when a quad first asks for it.
        if (size_t(i) < pageTextures_.size() && pageTextures_[size_t(i)] != 0) {
            r->UpdateTexture(pageTextures_[size_t(i)], p.width, p.height, TextureFormat::R8, p.pixels.data());
            atlas_.MarkUploaded(i);
        }
    }
}

namespace {
// The pixels never differ, so a shape drawn once serves every engine of the process: the coverage of its
// cell alone is kept (16 KB; a whole second atlas would hold 4 MB for the few cells a run draws).
std::vector<std::uint8_t>& CellDrawnInThisProcess(SpriteShape shape) {
    static std::array<std::vector<std::uint8_t>, size_t(SpriteShape::Count)> cells;
    return cells[size_t(shape)];
}
}  // namespace

const SpriteAtlas& UiService::Sprites() {
    if (!sprites_) {
        sprites_ = std::make_unique<SpriteAtlas>(SpriteAtlas::Blank());
        // The texture exists from the start, so every Sprite handed out carries it.
        if (auto* r = engine_.GetService<Renderer>()) sprites_->Upload(*r);
    }
    return *sprites_;
}

Sprite UiService::GetSprite(SpriteShape shape) {
    Sprites();
    // Count is not a shape and has no cell, so it skips the drawing step. Other shapes are drawn
    // at most once per atlas, and the cell becomes part of the next upload in AfterUpdate.
    if (shape != SpriteShape::Count && !sprites_->Has(shape)) {
        std::vector<std::uint8_t>& shared = CellDrawnInThisProcess(shape);
        // Headless runs keep the layout of their sprites, not their pixels.
        if (auto* r = engine_.GetService<Renderer>(); r && !r->wantsOverlays()) {
            sprites_->Reserve(shape);
        } else if (shared.empty()) {
            sprites_->Draw(shape);
            shared = sprites_->CellAlpha(shape);
        } else {
            sprites_->PutCell(shape, shared);
        }
    }
    return sprites_->Get(shape);
}

bool UiService::PrepareSprites(int count) {
    for (int s = 0; s < int(SpriteShape::Count); ++s) {
        if (Sprites().Has(SpriteShape(s))) continue;
        // The count limits the shapes added per call, and true means none are left. From a blank
        // atlas with 20 shapes and a count of 3, six calls add 18 and return false; the seventh
        // adds the last two and returns true.
        if (count-- <= 0) return false;
        GetSprite(SpriteShape(s));
    }
    return true;
}

void UiService::ArrangeLayouts() {
    // Parents come before their children in the list; a later pass catches a child made before its parent.
    for (int pass = 0; pass < 4; ++pass) {
        bool arranged = false;
        // ArrangeIfChanged stands on the left of the || so it runs for every group; the other way
        // round, the first change would short-circuit the rest of the pass.
        engine_.ForEachEnabled<LayoutGroup>(
            [&](LayoutGroup& g) { arranged = g.ArrangeIfChanged() || arranged; });
        if (!arranged) break;
    }
}

void UiService::AfterUpdate() {
    // Cleared before the early return below, so a run without overlays does not keep lists from an
    // earlier frame.
    lists_.clear();
    ArrangeLayouts();
    // Headless runs draw nothing; without any renderer (unit tests) the lists are still built.
    if (auto* r = engine_.GetService<Renderer>(); r && !r->wantsOverlays()) return;
    if (auto* r = engine_.GetService<Renderer>()) RestoreTextures(*r);
    const float screenHeight = Canvas::ScreenSize().y;
    // A fully faded group draws nothing; only a group below it that ignores its parents may still show.
    std::unordered_set<const Object*> overFreshGroups;
    // Marks every ancestor of a group that ignores its parents. The climb stops at an object
    // already in the set, because the ancestors above it were added along with it.
    engine_.ForEachEnabled<CanvasGroup>([&](CanvasGroup& g) {
        if (!g.ignoreParentGroups) return;
        for (Transform* t = g.transform().parent(); t; t = t->parent())
            if (!overFreshGroups.insert(&t->gameObject()).second) break;
    });
    for (Canvas* canvas : Canvases()) {
        DrawList2D list;
        MeshBuilder mesh(list, canvas->ScaleFactor(), screenHeight);
        Walk(*canvas, [&](const UiNode& n) {
            // An invisible object draws nothing itself, but the walk goes on below it when it is
            // marked: a panel at alpha 0 can hold a popup whose own group sets alpha back to 1.
            if (n.alpha <= 0) return overFreshGroups.count(n.object) > 0;
            mesh.SetClip(n.clip);
            for (Graphic* g : n.object->GetComponents<Graphic>()) {
                if (!g->enabled()) continue;
                DrawContext ctx{mesh, n.layout, n.alpha, canvas->ScaleFactor(), this};
                try {
                    g->Populate(ctx);
                } catch (const std::exception& ex) {
                    log::Error("Drawing '", n.object->name(), "' failed: ", ex.what());
                }
            }
            return true;
        });
        if (!list.batches.empty()) lists_.push_back(std::move(list));
    }
    // Populate can add glyphs to a page that already has a texture, so changed pages are uploaded
    // after the walk and before any list that uses them is submitted.
    UploadGlyphPages();
    if (sprites_ && sprites_->dirty())
        if (auto* r = engine_.GetService<Renderer>()) sprites_->Upload(*r);
    // Lists go out in canvas order, lowest sortingOrder first, matching the reverse search in
    // Raycast.
    if (auto* r = engine_.GetService<Renderer>())
        for (const DrawList2D& list : lists_) r->SubmitOverlay(list);
}

}  // namespace engine::ui
