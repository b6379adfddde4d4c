/*
 * Turns a container's child settings into rects in three steps: collect and sort the children,
 * measure them, then share the main axis out among tracks. Measuring runs upward, since SizesOf
 * asks a nested group for its ContentSize, which measures its own children in turn. Placing runs
 * downward, because Arrange writes the rects that nested groups later read as their own size. A
 * file-wide stamp and direction flag affect all groups: raising the stamp makes each of them
 * arrange again at its next ArrangeIfChanged.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace engine::ui {
namespace {

// Starts above a group's initial `lastStamp_` of 0, so a group that was never arranged counts as
// out of date.
unsigned gStamp = 1;
bool gRightToLeft = false;
// Room a text is measured in along an axis that does not wrap it.
constexpr float kUnbounded = 1e6f;

// `spec` is a copy for one orientation, while the pointers refer to live objects, so a Child is
// meant to last for one pass only.
struct Child {
    Object* object = nullptr;
    ItemSpec spec;
    Text* text = nullptr;
    Vec2 textMargin{0, 0};
    LayoutGroup* group = nullptr;
    int sibling = 0;
};

struct Sizes {
    Vec2 preferred{0, 0};
    Vec2 minimum{0, 0};
};

// The children a container places, in placement order; a child without item settings keeps its size.
std::vector<Child> ChildrenOf(const Object& object, Orientation orientation) {
    std::vector<Child> out;
    int sibling = 0;
    for (Transform* t : object.transform().children()) {
        Object& o = t->gameObject();
        // An object waiting for destruction gives up its slot at once. Whether a child is active
        // is not tested, so a hidden one still takes room.
        if (o.destroyQueued()) continue;
        auto* rect = o.GetComponent<RectTransform>();
        if (!rect) continue;
        Child c;
        c.object = &o;
        c.sibling = sibling++;
        c.group = o.GetComponent<LayoutGroup>();
        if (auto* item = o.GetComponent<LayoutItem>()) {
            if (item->ignoreLayout) continue;
            c.spec = item->Spec(orientation);
            c.text = item->text.get();
            c.textMargin = item->textMargin;
        } else {
            // Equal preferred and minimum sizes leave Distribute nothing to shrink, and the
            // default weight of 0 keeps the child from growing.
            c.spec.size = c.spec.minSize = rect->size();
            c.spec.stretch = false;
        }
        if (!c.text) c.text = o.GetComponent<Text>();
        out.push_back(c);
    }
    // Sibling numbers break ties, so children with equal `order` stay in hierarchy order. Numbers
    // used up by ignored children leave harmless gaps, as they are only compared.
    std::stable_sort(out.begin(), out.end(), [](const Child& a, const Child& b) {
        return a.spec.order != b.spec.order ? a.spec.order < b.spec.order : a.sibling < b.sibling;
    });
    return out;
}

// What a child needs: its text (wrapped at `wrapWidth`) or its content, and the sizes it was given.
Sizes SizesOf(const Child& c, float wrapWidth) {
    Vec2 content{0, 0};
    // Text wins over a nested group; an empty text falls through to the group. The margin is taken
    // off before wrapping and added back to the measured size.
    if (c.text && !c.text->text.empty())
        content = c.text->MeasureIn({std::max(0.0f, wrapWidth - c.textMargin.x), 0}) + c.textMargin;
    else if (c.group)
        content = c.group->ContentSize(wrapWidth);
    Sizes s;
    for (int axis = 0; axis < 2; ++axis) {
        const float given = c.spec.size[axis];
        // The maximum beats both the given size and the content, and the minimum never exceeds the
        // preferred size. Given 100, content 60 and minSize 80 yield preferred 100, minimum 80;
        // with content 140 and maxSize 120, both become 120.
        s.preferred[axis] = std::min(std::max(given, content[axis]), c.spec.maxSize[axis]);
        s.minimum[axis] = std::min(std::max(c.spec.minSize[axis], content[axis]), s.preferred[axis]);
    }
    return s;
}

// One child along the main axis, or one grid row. Distribute reads the first four values and
// writes `size`.
struct Track {
    float preferred = 0, minimum = 0, maximum = kNoLimit, weight = 0;
    float size = 0;
};

// Grows the weighted tracks into the spare room (each up to its maximum) or shrinks every track
// towards its minimum; returns the room left over, negative when even the minimums overflow.
float Distribute(std::vector<Track>& tracks, float room) {
    float used = 0;
    for (Track& t : tracks) {
        t.size = t.preferred;
        used += t.size;
    }
    float spare = room - used;
    if (spare > 0) {
        std::vector<Track*> growing;
        for (Track& t : tracks)
            if (t.weight > 0 && t.size < t.maximum) growing.push_back(&t);
        // Each pass offers the spare room by weight. Room 100, two tracks of 20 with weight 1, the
        // first limited to 30: the offer is 30 each, so the first stops at 30 and leaves 50, and
        // the next pass grows the second to 70.
        while (spare > 1e-4f && !growing.empty()) {
            float weights = 0;
            for (Track* t : growing) weights += t->weight;
            const float perWeight = spare / weights;
            bool capped = false;
            for (auto it = growing.begin(); it != growing.end();) {
                Track& t = **it;
                // A capped track takes no more than its offer, so the offer to the others can only
                // rise; capping several in one pass is therefore right.
                if (t.size + perWeight * t.weight >= t.maximum) {
                    spare -= t.maximum - t.size;
                    t.size = t.maximum;
                    it = growing.erase(it);
                    capped = true;
                } else {
                    ++it;
                }
            }
            // The spare room and the weights have changed, so the offer must be worked out again
            // before anything grows.
            if (capped) continue;
            for (Track* t : growing) t->size += perWeight * t->weight;
            spare = 0;
        }
        return spare;
    }
    float shrinkable = 0;
    for (const Track& t : tracks) shrinkable += t.size - t.minimum;
    // With nothing to give up, the overflow is returned as it is, which also avoids dividing by
    // zero.
    if (shrinkable <= 0) return spare;
    // Tracks shrink in proportion to their slack. Room 100, preferred 80 and 60, minimums 60 and
    // 0: 40 must go out of 80 slack, so each gives half its slack and they end at 70 and 30.
    const float share = std::min(1.0f, -spare / shrinkable);
    for (Track& t : tracks) t.size -= (t.size - t.minimum) * share;
    return std::min(0.0f, spare + shrinkable);
}

// Places `child` at `r` in its parent's space (origin at the parent rect's bottom-left), keeping its pivot.
void Put(Object& child, Rect r, const ItemSpec& spec) {
    Vec2 size = r.size();
    if (spec.aspect > 0 && size.x > 0 && size.y > 0) {
        // The largest rect of the wanted ratio that fits. A 200 by 100 room with aspect 1 gives
        // 100 by 100, moved right by 50 when centred.
        const Vec2 fitted = size.x / size.y > spec.aspect ? Vec2(size.y * spec.aspect, size.y)
                                                          : Vec2(size.x, size.x / spec.aspect);
        r.min += (size - fitted) * spec.align;
        size = fitted;
    }
    RectTransform& rt = RectOf(child);
    // With both anchors on the parent's bottom-left corner, sizeDelta is the size itself and
    // anchoredPosition is where the pivot lies. A rect at (10, 20) sized 40 by 30 with a centred
    // pivot gets (30, 35).
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = r.min + rt.pivot * size;
    rt.sizeDelta = size;
}

// `child` points into the vector given to the placing function, so that vector must outlive the
// result.
struct Placed {
    const Child* child;
    Rect rect;
};

std::vector<Placed> PlaceLinear(const Arrangement& a, Vec2 size, const std::vector<Child>& kids) {
    const bool row = a.kind == LayoutKind::Row;
    // Indices into Vec2, so that one body serves both directions: 0 is x, 1 is y.
    const int main = row ? 0 : 1, cross = 1 - main;
    const Vec2 inner{size.x - a.padding.left - a.padding.right, size.y - a.padding.top - a.padding.bottom};
    const float crossRoom = inner[cross];
    std::vector<Track> tracks(kids.size());
    std::vector<float> crossSizes(kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        const ItemSpec& spec = kids[i].spec;
        // Text height depends on the width it wraps at. A column knows that width beforehand; a
        // row is still working it out, so its text stays on unbroken lines unless a width is
        // given.
        float wrap;
        if (row)
            wrap = spec.size.x > 0 ? spec.size.x : kUnbounded;
        else
            wrap = spec.stretch ? std::min(crossRoom, spec.maxSize.x)
                                : (spec.size.x > 0 ? spec.size.x : crossRoom);
        const Sizes s = SizesOf(kids[i], wrap);
        crossSizes[i] = spec.stretch ? std::min(crossRoom, spec.maxSize[cross]) : s.preferred[cross];
        tracks[i] = {s.preferred[main], s.minimum[main], spec.maxSize[main], spec.weight};
    }
    // Gaps never shrink, so they are taken off before the tracks share the room. The empty test
    // keeps the unsigned `size() - 1` from wrapping round.
    const float gaps = a.gap * float(kids.empty() ? 0 : kids.size() - 1);
    const float left = Distribute(tracks, inner[main] - gaps);
    // `left` is negative on overflow, so with align 0.5 the children stick out equally at both
    // ends.
    float cursor = left * a.align;
    std::vector<Placed> out;
    for (size_t i = 0; i < kids.size(); ++i) {
        const ItemSpec& spec = kids[i].spec;
        const float length = tracks[i].size, across = crossSizes[i];
        Rect r;
        if (row) {
            const float x = a.padding.left + cursor;
            const float y = a.padding.bottom + (crossRoom - across) * spec.align.y;
            r = Rect::FromPositionSize({x, y}, {length, across});
        } else {
            // y points up while a column reads downward, so positions count down from the top.
            // Height 200, top padding 10 and a first child of 30 put its bottom edge at 160.
            const float top = size.y - a.padding.top - cursor;
            const float x = a.padding.left + (crossRoom - across) * spec.align.x;
            r = Rect::FromPositionSize({x, top - length}, {across, length});
        }
        out.push_back({&kids[i], r});
        cursor += length + a.gap;
    }
    return out;
}

std::vector<Placed> PlaceGrid(const Arrangement& a, Vec2 size, const std::vector<Child>& kids) {
    const int columns = std::max(1, a.columns);
    const Vec2 inner{size.x - a.padding.left - a.padding.right, size.y - a.padding.top - a.padding.bottom};
    // Shared width: 320 inside the padding, 3 columns and a gap of 10 give (320 - 20) / 3 = 100.
    const float cellWidth =
        a.cellWidth > 0 ? a.cellWidth : (inner.x - a.gap * float(columns - 1)) / float(columns);
    // Centres the columns when their width is fixed: 3 of 80 with gaps of 10 leave 60 of 320, so
    // the block starts 30 in. Shared columns leave nothing over.
    const float blockStart =
        a.padding.left + (inner.x - cellWidth * float(columns) - a.gap * float(columns - 1)) * 0.5f;
    const float rowGap = a.rowGap >= 0 ? a.rowGap : a.gap;
    // Rounds up, so a partly filled last row counts: 7 children in 3 columns make 3 rows.
    const size_t rows = (kids.size() + size_t(columns) - 1) / size_t(columns);
    std::vector<Track> tracks(rows);
    std::vector<Sizes> sizes(kids.size());
    for (size_t i = 0; i < kids.size(); ++i) {
        const ItemSpec& spec = kids[i].spec;
        const float wrap =
            spec.stretch ? std::min(cellWidth, spec.maxSize.x) : (spec.size.x > 0 ? spec.size.x : cellWidth);
        sizes[i] = SizesOf(kids[i], wrap);
        // A row takes the largest preferred height, minimum and weight among its children. Its
        // maximum stays unlimited; a child's own maxSize limits the item inside the cell instead.
        Track& t = tracks[i / size_t(columns)];
        t.preferred = std::max(t.preferred, sizes[i].preferred.y);
        t.minimum = std::max(t.minimum, sizes[i].minimum.y);
        t.weight = std::max(t.weight, spec.weight);
    }
    const float gaps = rowGap * float(rows == 0 ? 0 : rows - 1);
    const float left = Distribute(tracks, inner.y - gaps);
    std::vector<float> rowTop(rows);
    float cursor = left * a.align;
    for (size_t r = 0; r < rows; ++r) {
        rowTop[r] = size.y - a.padding.top - cursor;
        cursor += tracks[r].size + rowGap;
    }
    std::vector<Placed> out;
    for (size_t i = 0; i < kids.size(); ++i) {
        const ItemSpec& spec = kids[i].spec;
        const size_t r = i / size_t(columns), c = i % size_t(columns);
        const float cellHeight = tracks[r].size;
        const Vec2 cellMin{blockStart + float(c) * (cellWidth + a.gap), rowTop[r] - cellHeight};
        const Vec2 item = spec.stretch
                              ? glm::min(Vec2(cellWidth, cellHeight), spec.maxSize)
                              : Vec2(sizes[i].preferred.x, std::min(cellHeight, sizes[i].preferred.y));
        const Vec2 at = cellMin + (Vec2(cellWidth, cellHeight) - item) * spec.align;
        out.push_back({&kids[i], Rect::FromPositionSize(at, item)});
    }
    return out;
}

std::vector<Placed> Place(const Arrangement& a, Vec2 size, const std::vector<Child>& kids) {
    return a.kind == LayoutKind::Grid ? PlaceGrid(a, size, kids) : PlaceLinear(a, size, kids);
}

// Arranges before descending, because a nested group reads the size its parent has just written.
// Objects without a group are still walked through, and the change checks of ArrangeIfChanged are
// bypassed.
void ApplyTree(Object& object) {
    if (auto* group = object.GetComponent<LayoutGroup>())
        if (auto* rect = object.GetComponent<RectTransform>()) group->Arrange(rect->rect().size());
    for (Transform* t : object.transform().children()) ApplyTree(t->gameObject());
}

}  // namespace

// New item settings can change every neighbour's share, so the group on the direct parent must
// arrange again.
void LayoutItem::OnEnable() {
    if (Transform* parent = transform().parent())
        if (auto* group = parent->gameObject().GetComponent<LayoutGroup>()) group->MarkDirty();
}

void LayoutGroup::Arrange(Vec2 size) {
    const Orientation orientation = CurrentOrientation();
    const std::vector<Child> kids = ChildrenOf(gameObject(), orientation);
    const bool mirror = gRightToLeft && mirrorsForRightToLeft;
    for (const Placed& p : Place(Current(orientation), size, kids)) {
        // Flipping finished rects also swaps the side paddings and alignment. In a width of 300, a
        // rect from 20 to 120 moves to 180 to 280.
        Rect r = p.rect;
        // A right-to-left language reads from the right: the leading side and the order flip.
        if (mirror) r = Rect::FromPositionSize({size.x - r.max.x, r.min.y}, r.size());
        Put(*p.child->object, r, p.child->spec);
    }
    // Records what this pass was based on; ArrangeIfChanged compares against these values.
    dirty_ = false;
    lastSize_ = size;
    lastStamp_ = gStamp;
    lastLandscape_ = orientation == Orientation::Landscape;
}

// Sees changes of size, stamp and orientation only. After editing an arrangement, an item's
// settings or a text, call MarkDirty or RequestLayout, or the old placement stays.
bool LayoutGroup::ArrangeIfChanged() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return false;
    const Vec2 size = rect->rect().size();
    const bool landscape = CurrentOrientation() == Orientation::Landscape;
    if (!dirty_ && size == lastSize_ && lastStamp_ == gStamp && landscape == lastLandscape_) return false;
    Arrange(size);
    return true;
}

// Measures without writing any rect. `crossRoom` includes this group's padding, and so does the
// result; a row does not use it.
Vec2 LayoutGroup::ContentSize(float crossRoom) const {
    const Orientation orientation = CurrentOrientation();
    const Arrangement& a = Current(orientation);
    const std::vector<Child> kids = ChildrenOf(gameObject(), orientation);
    const Vec2 pads{a.padding.left + a.padding.right, a.padding.top + a.padding.bottom};
    const float gaps = a.gap * float(kids.empty() ? 0 : kids.size() - 1);
    Vec2 out{0, 0};
    if (a.kind == LayoutKind::Grid) {
        const int columns = std::max(1, a.columns);
        const float cellWidth = a.cellWidth > 0
                                    ? a.cellWidth
                                    : (crossRoom - pads.x - a.gap * float(columns - 1)) / float(columns);
        const float rowGap = a.rowGap >= 0 ? a.rowGap : a.gap;
        float widest = 0, height = 0, rowHeight = 0;
        for (size_t i = 0; i < kids.size(); ++i) {
            const Sizes s = SizesOf(kids[i], cellWidth);
            widest = std::max(widest, s.preferred.x);
            rowHeight = std::max(rowHeight, s.preferred.y);
            // A row ends at its last column or at the last child, and a gap is added only if more
            // follow. Five children of height 20 in 2 columns with a row gap of 5 need 3 * 20 + 2
            // * 5 = 70.
            if ((i + 1) % size_t(columns) == 0 || i + 1 == kids.size()) {
                height += rowHeight + (i + 1 < kids.size() ? rowGap : 0);
                rowHeight = 0;
            }
        }
        // Columns that no child reaches add no width: 2 children in 3 columns, the widest 50, with
        // a gap of 10, need 110 plus padding.
        const int used = std::min(columns, int(kids.size()));
        return {widest * float(used) + a.gap * float(std::max(0, used - 1)) + pads.x, height + pads.y};
    }
    const bool row = a.kind == LayoutKind::Row;
    for (const Child& c : kids) {
        const Sizes s =
            SizesOf(c, row ? (c.spec.size.x > 0 ? c.spec.size.x : kUnbounded) : crossRoom - pads.x);
        if (row) {
            out.x += s.preferred.x;
            out.y = std::max(out.y, s.preferred.y);
        } else {
            out.x = std::max(out.x, s.preferred.x);
            out.y += s.preferred.y;
        }
    }
    (row ? out.x : out.y) += gaps;
    return out + pads;
}

// A square window counts as portrait.
Orientation OrientationFor(Vec2 windowSize) {
    return windowSize.x > windowSize.y ? Orientation::Landscape : Orientation::Portrait;
}

// Depends on the screen and not on a container's own shape, so all groups switch together.
Orientation CurrentOrientation() { return OrientationFor(Canvas::ScreenSize()); }

void SetLayoutRightToLeft(bool rightToLeft) {
    if (gRightToLeft == rightToLeft) return;
    gRightToLeft = rightToLeft;
    RequestLayout();
}

bool LayoutRightToLeft() { return gRightToLeft; }

// Only marks the groups as out of date; nothing moves until each one is next asked to arrange.
void RequestLayout() { ++gStamp; }

void ApplyLayout(Object& root) { ApplyTree(root); }

// Calling it again reuses the group but replaces both arrangements, so leaving out `landscape`
// drops an earlier one.
LayoutGroup& AddLayout(Object& object, const Arrangement& portrait,
                       const std::optional<Arrangement>& landscape) {
    auto* group = object.GetComponent<LayoutGroup>();
    if (!group) group = &object.AddComponent<LayoutGroup>();
    group->portrait = portrait;
    group->landscape = landscape;
    group->MarkDirty();
    return *group;
}

LayoutItem& ItemOf(Object& object) {
    if (auto* item = object.GetComponent<LayoutItem>()) return *item;
    return object.AddComponent<LayoutItem>();
}

}  // namespace engine::ui
