/*
 * Turns key presses into focus moves and taps, and draws the ring around the focused control. At
 * frame start the pointer and key events are read, a fresh list of reachable controls is built
 * when it is needed, the focus is settled on one of them, and moves and presses then work from
 * that same list. After the update, the ring is drawn from the focused object's current rectangle.
 * The two halves share only the focused reference and the flag that says whether the ring shows.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"

namespace engine::ui {
namespace {

// Upper bound on the focus history; beyond it the oldest entry, at the front, is dropped.
constexpr size_t kCoveredKept = 8;

// The y axis flips between the two spaces, so the canvas minimum maps to the bottom-left on
// screen. Taking the component-wise min and max again keeps the result a valid rectangle with min
// at the top-left.
Rect ToScreen(const Canvas& canvas, const Rect& canvasRect) {
    const Vec2 a = canvas.CanvasToScreen(canvasRect.min), b = canvas.CanvasToScreen(canvasRect.max);
    return {glm::min(a, b), glm::max(a, b)};
}

// A hit on something inside the control, such as its label, counts as reaching it. No hit at all
// counts as blocked.
bool Reaches(const UiService& ui, Vec2 point, const Object& control) {
    const Object* hit = ui.Raycast(point);
    return hit && hit->transform().IsChildOf(control.transform());
}

// Rows from the top; a rectangle joins a row when its middle lies within the row's first one's height.
void SortReadingOrder(std::vector<FocusNavigator::Target>& targets, bool rightToLeft) {
    std::stable_sort(targets.begin(), targets.end(),
                     [](const auto& a, const auto& b) { return a.screen.center().y < b.screen.center().y; });
    auto rowStart = targets.begin();
    while (rowStart != targets.end()) {
        // Each candidate is compared with the row's topmost member, not its neighbour, so a
        // staircase cannot chain into one row. With heights of 40 and middles at 100, 115 and 130,
        // the limit is 20: 115 joins, while 130 is 30 away and starts the next row.
        const Rect first = rowStart->screen;
        auto rowEnd = rowStart + 1;
        while (rowEnd != targets.end()) {
            const float half = std::min(first.height(), rowEnd->screen.height()) * 0.5f;
            if (std::abs(rowEnd->screen.center().y - first.center().y) > half) break;
            ++rowEnd;
        }
        std::stable_sort(rowStart, rowEnd, [rightToLeft](const auto& a, const auto& b) {
            return rightToLeft ? a.screen.center().x > b.screen.center().x
                               : a.screen.center().x < b.screen.center().x;
        });
        rowStart = rowEnd;
    }
}

// How far `to` lies from `from` going `dir` (screen pixels, y down); negative when it is not that way.
float DirectionalDistance(const Rect& from, const Rect& to, Vec2 dir) {
    const Vec2 delta = to.center() - from.center();
    const float along = glm::dot(delta, dir);
    const bool horizontal = dir.x != 0;
    // Its near edge lies past this one's middle: a control mostly beside or below is not "that way".
    const float nearEdge = horizontal ? (dir.x > 0 ? to.min.x - from.center().x : from.center().x - to.max.x)
                                      : (dir.y > 0 ? to.min.y - from.center().y : from.center().y - to.max.y);
    // Example going right from x 0..100: a control at 40..200 has its middle 70 further on, but
    // its near edge is 10 before this one's middle, so it is rejected.
    if (along <= 0.5f || nearEdge < 0) return -1;
    // The gap between the rectangles along the way and across it (zero where they overlap).
    const float gapAlong = horizontal ? std::max({0.0f, to.min.x - from.max.x, from.min.x - to.max.x})
                                      : std::max({0.0f, to.min.y - from.max.y, from.min.y - to.max.y});
    const float gapAcross = horizontal ? std::max({0.0f, to.min.y - from.max.y, from.min.y - to.max.y})
                                       : std::max({0.0f, to.min.x - from.max.x, from.min.x - to.max.x});
    const float offAcross = std::abs(horizontal ? delta.y : delta.x);
    // Sideways gaps weigh three times as much as gaps along the way, and the small terms mostly
    // break ties. Going right from a 100 by 100 square at the origin, an equal square at x 120, y
    // 0 scores 20 + 1.2 = 21.2, while one at x 110, y 110 scores 10 + 30 + 11 + 1.1 = 52.1, so the
    // aligned one wins.
    return gapAlong + 3 * gapAcross + 0.1f * offAcross + 0.01f * along;
}

void AddQuad(DrawList2D& list, Rect r, const Vec4& colour) {
    // Indices are offset by the vertices already in the list, so several quads can share it.
    const auto base = std::uint32_t(list.vertices.size());
    list.vertices.push_back({{r.min.x, r.min.y}, {0, 0}, colour});
    list.vertices.push_back({{r.max.x, r.min.y}, {0, 0}, colour});
    list.vertices.push_back({{r.max.x, r.max.y}, {0, 0}, colour});
    list.vertices.push_back({{r.min.x, r.max.y}, {0, 0}, colour});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
}

// A frame of width `t` just inside `r`.
void AddFrame(DrawList2D& list, Rect r, float t, const Vec4& colour) {
    // The top and bottom strips take the full width and the side strips stop short of them, so a
    // translucent colour is not blended twice at the corners.
    AddQuad(list, {r.min, {r.max.x, r.min.y + t}}, colour);
    AddQuad(list, {{r.min.x, r.max.y - t}, r.max}, colour);
    AddQuad(list, {{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, colour);
    AddQuad(list, {{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, colour);
}

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine_(engine) {}

FocusNavigator* FocusNavigator::Get() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<FocusNavigator>() : nullptr;
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets() const {
    std::vector<Target> out;
    const UiService* ui = engine_.GetService<UiService>();
    if (!ui) return out;
    for (Canvas* canvas : ui->Canvases()) {
        ui->Walk(*canvas, [&](const UiNode& n) {
            // A faded page or one that lets taps through holds nothing a tap would reach.
            if (n.alpha <= 0.01f || !n.blocksRaycasts) return false;
            const Selectable* s = n.object->GetComponent<Selectable>();
            if (!s || !s->navigable || !n.interactable || !s->IsInteractable()) return true;
            Rect r = n.layout.CanvasRect();
            // Clipping comes before the middle is taken, so a half-scrolled control is tested and
            // tapped on its visible part: x 0..100 clipped to 60..100 gives 80.
            if (n.clip) r = r.Intersect(*n.clip);
            if (r.empty()) return true;
            const Rect screen = ToScreen(*canvas, r);
            out.push_back({n.object, screen, screen.center()});
            return true;
        });
    }
    // On top at its middle: what a finger there would press.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const Target& t) { return !Reaches(*ui, t.tapPoint, *t.object); }),
              out.end());
    SortReadingOrder(out, LayoutRightToLeft());
    return out;
}

// Any change made here records the old holder, arrow moves included. Dead references and an
// earlier entry for the same object go first, so each object appears once, at its latest place.
void FocusNavigator::Focus(Object* object) {
    Object* old = focused_.get();
    if (old == object) return;
    if (old) {
        covered_.erase(std::remove_if(covered_.begin(), covered_.end(),
                                      [old](const Ref<Object>& r) { return !r || r.get() == old; }),
                       covered_.end());
        covered_.emplace_back(old);
        if (covered_.size() > kCoveredKept) covered_.erase(covered_.begin());
    }
    focused_ = object;
}

// The result points into the caller's vector, so it holds only while that vector lives unchanged.
const FocusNavigator::Target* FocusNavigator::Settle(const std::vector<Target>& targets) {
    auto find = [&](const Object* o) -> const Target* {
        for (const Target& t : targets)
            if (t.object == o) return &t;
        return nullptr;
    };
    if (targets.empty()) {
        // Clearing through Focus puts the control in the history, so it can be restored once it is
        // reachable again.
        if (focused_) Focus(nullptr);
        return nullptr;
    }
    if (const Target* t = find(focused_.get())) return t;
    // Back from a popup: the control that had the focus before it.
    for (auto it = covered_.rbegin(); it != covered_.rend(); ++it)
        if (const Target* t = find(it->get())) {
            // Assigned directly, because Focus would record the popup's control and change the
            // history being searched.
            focused_ = t->object;
            // A reverse iterator's base is one past its element, hence the step. With A, B, C
            // stored and B found, this leaves A, C.
            covered_.erase(std::next(it).base());
            return t;
        }
    const Target* pick = &targets.front();
    for (const Target& t : targets)
        if (t.object->GetComponent<Selectable>()->takesFirstFocus) {
            pick = &t;
            break;
        }
    Focus(pick->object);
    return pick;
}

void FocusNavigator::MoveFocus(Move move, const std::vector<Target>& targets) {
    const Target* current = Settle(targets);
    if (!current) return;
    if (move == Move::Next || move == Move::Previous) {
        const auto i = size_t(current - targets.data());
        const size_t n = targets.size();
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with five
        // targets, Previous from 0 gives 9 % 5 = 4.
        Focus(targets[move == Move::Next ? (i + 1) % n : (i + n - 1) % n].object);
        return;
    }
    const Vec2 dir = move == Move::Up     ? Vec2(0, -1)
                     : move == Move::Down ? Vec2(0, 1)
                     : move == Move::Left ? Vec2(-1, 0)
                                          : Vec2(1, 0);
    const Target* best = nullptr;
    float bestDistance = 0;
    for (const Target& t : targets) {
        if (&t == current) continue;
        const float d = DirectionalDistance(current->screen, t.screen, dir);
        // On equal distances the earlier control in reading order stays. If nothing qualifies, the
        // focus does not move, as arrows do not wrap around.
        if (d < 0 || (best && d >= bestDistance)) continue;
        best = &t;
        bestDistance = d;
    }
    if (best) Focus(best->object);
}

void FocusNavigator::Press(const Target& target) {
    if (UiService* ui = engine_.GetService<UiService>()) ui->TapAt(target.tapPoint);
}

void FocusNavigator::BeginFrame() {
    InputService* input = engine_.GetService<InputService>();
    UiService* ui = engine_.GetService<UiService>();
    if (!input || !ui) return;
    for (const InputEvent& e : input->frameEvents())
        if (e.type == InputEvent::Type::PointerDown || e.type == InputEvent::Type::TouchDown)
            ringShown_ = false;
    // Text entry keeps its keys.
    if (ui->focused()) return;
    struct Binding {
        Key key;
        Move move;
    };
    static constexpr Binding kMoves[] = {{Key::Up, Move::Up},     {Key::Down, Move::Down},
                                         {Key::Left, Move::Left}, {Key::Right, Move::Right},
                                         {Key::Tab, Move::Next},  {Key::BackTab, Move::Previous}};
    const bool pressKey = input->keyDown(Key::Return) || input->keyDown(Key::Space);
    bool moveKey = false;
    for (const Binding& b : kMoves) moveKey = moveKey || input->keyDown(b.key);
    // Idle frames skip the walk over the UI. While the ring shows it runs each frame, so the focus
    // leaves a control that has stopped being reachable.
    if (!pressKey && !moveKey && !ringShown_) return;

    const std::vector<Target> targets = Targets();
    if (targets.empty()) {
        Settle(targets);
        return;  // nothing to focus: Space stays the game's tap
    }
    // Read before the flag is set below, otherwise the first key would already move the focus.
    const bool wasShown = ringShown_;
    if (moveKey) {
        ringShown_ = true;
        for (const Binding& b : kMoves) {
            if (!input->keyDown(b.key)) continue;
            input->ConsumeKeyDown(b.key);
            // The first key shows where the focus is; the next ones move it.
            if (wasShown) MoveFocus(b.move, targets);
        }
    }
    // Settled again after the moves, so an arrow and Enter in the same frame press the newly
    // focused control.
    const Target* current = Settle(targets);
    if (pressKey && current) {
        ringShown_ = true;
        input->ConsumeKeyDown(Key::Return);
        input->ConsumeKeyDown(Key::Space);
        Press(*current);
    }
}

void FocusNavigator::AfterUpdate() {
    // Reset before the early returns, so a frame without a ring reports an empty rectangle.
    ringRect_ = {};
    if (!ringShown_) return;
    Renderer* renderer = engine_.GetService<Renderer>();
    if (!renderer || !renderer->wantsOverlays()) return;
    Object* object = focused_.get();
    if (!object || !object->activeInHierarchy()) return;
    const Rect r = RectOf(*object).ScreenRect();
    const Vec2 screen = Canvas::ScreenSize();
    // A gold band between two dark edges, so it shows on light and dark screens alike.
    const float band = std::max(4.0f, std::round(std::min(screen.x, screen.y) / 110.0f));
    // With a shorter side of 1080 the band is 10 and each edge 4, making 18 in total; at 320 the
    // minimums apply, giving 4, 2 and 8.
    const float edge = std::max(2.0f, std::round(band / 2.5f));
    const float out = band + 2 * edge;
    // Just outside the control, kept on the screen.
    Rect ring{glm::max(r.min - Vec2(out), Vec2(0)), glm::min(r.max + Vec2(out), screen)};
    if (ring.empty()) return;
    DrawList2D list;
    // The dark frame fills the full thickness and the gold one is drawn over it, inset by one
    // edge, which leaves dark on both sides.
    AddFrame(list, ring, out, {0.04f, 0.04f, 0.08f, 0.9f});
    AddFrame(list, {ring.min + Vec2(edge), ring.max - Vec2(edge)}, band, {1.0f, 0.82f, 0.18f, 1});
    list.batches.push_back({0, false, 0, std::uint32_t(list.indices.size()), false, {}});
    renderer->SubmitOverlay(list);
    ringRect_ = ring;
}

}  // namespace engine::ui
