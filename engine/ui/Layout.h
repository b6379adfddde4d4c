#pragma once
// Layout containers: a column, a row or a grid that places its children's rects inside its own, with
// padding, a gap between neighbours and, per child, a preferred, a minimum and a maximum size and a
// weight (its share of the spare room). A child's text is measured with the real font, so a label never
// gets less room than it needs; a nested container measures as its content. Rows (and grid columns) run
// right to left while the layout direction is right to left, and each container may hold a second
// arrangement used while the window is wider than it is tall.
//
// The UI service arranges every enabled container when the window's size, the direction or its own size
// changes, parents before children; ApplyLayout arranges a built tree at once (inactive parts included).
// Arranging writes the children's anchors (bottom-left), anchored positions and sizes and keeps their
// pivots; an object that moves by itself (a tween, a bobbing arrow) goes inside a laid-out slot.
#include <limits>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"

namespace engine::ui {

class Text;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static constexpr Padding All(float p) { return {p, p, p, p}; }
    static constexpr Padding Sides(float horizontal, float vertical) {
        return {horizontal, horizontal, vertical, vertical};
    }
};

enum class LayoutKind { Column, Row, Grid };
enum class Orientation { Portrait, Landscape };

// How a container places its children.
struct Arrangement {
    LayoutKind kind = LayoutKind::Column;
    Padding padding;
    float gap = 0;        // between neighbours; a grid uses it between columns and between rows
    int columns = 1;      // a grid's columns; its rows follow from the number of children
    float rowGap = -1;    // a grid's gap between rows; negative: `gap`
    float cellWidth = 0;  // a grid's column width, the columns centred as a block; 0: they share the width
    float align = 0.5f;   // where the children sit along the main axis when none takes the spare room:
                          // 0 the start (top, or the leading side of a row), 1 the end
};

inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// How one child shares its container.
struct ItemSpec {
    Vec2 size{0, 0};     // preferred size; 0 on an axis: its text's (or its content's) size, else nothing
    Vec2 minSize{0, 0};  // it shrinks towards this when room is short (never below its text)
    Vec2 maxSize{kNoLimit, kNoLimit};
    float weight = 0;        // share of the spare room along the main axis (a grid: of its row's height)
    bool stretch = true;     // fills the cross axis (a grid: its cell), up to maxSize
    float aspect = 0;        // width over height kept inside the room it gets, when above 0
    Vec2 align{0.5f, 0.5f};  // where it sits in room larger than itself (x 0 leading, y 0 bottom)
    int order = 0;           // children are placed by order, then by sibling order
};

class LayoutItem : public Behaviour<LayoutItem> {
  public:
    ItemSpec portrait;
    std::optional<ItemSpec> landscape;  // while the window is wider than tall; the portrait spec otherwise
    Ref<Text> text;                     // measured for its minimum; the object's own text when empty
    Vec2 textMargin{0, 0};              // room around the measured text, both sides together
    bool ignoreLayout = false;          // placed by its own anchors (a badge, a backdrop)

    const ItemSpec& Spec(Orientation o) const {
        return o == Orientation::Landscape && landscape ? *landscape : portrait;
    }
    void OnEnable() override;
};

class LayoutGroup : public Behaviour<LayoutGroup> {
  public:
    Arrangement portrait;
    std::optional<Arrangement> landscape;
    bool mirrorsForRightToLeft = true;

    const Arrangement& Current(Orientation o) const {
        return o == Orientation::Landscape && landscape ? *landscape : portrait;
    }
    // Places the children in a rect of `size` (this object's own rect size).
    void Arrange(Vec2 size);
    // Arranges when the window, the direction or its own size changed since it last did.
    bool ArrangeIfChanged();
    void MarkDirty() { dirty_ = true; }

    void OnEnable() override { dirty_ = true; }
    int registryKind() const override { return RegistryKindOf<LayoutGroup>(); }

    // The size this container needs for its children, given `crossRoom` across its main axis (a grid:
    // its width).
    Vec2 ContentSize(float crossRoom) const;

  private:
    bool dirty_ = true;
    Vec2 lastSize_{-1, -1};
    unsigned lastStamp_ = 0;
    bool lastLandscape_ = false;
};

// The arrangement in force: landscape while the window is wider than tall.
Orientation CurrentOrientation();
Orientation OrientationFor(Vec2 windowSize);

// Rows mirror while this is set (a right-to-left language); setting it re-arranges every container.
void SetLayoutRightToLeft(bool rightToLeft);
bool LayoutRightToLeft();
// Asks every container to arrange again (its texts changed, say).
void RequestLayout();

// Arranges every container in `root`'s tree now, parents first, inactive parts included.
void ApplyLayout(Object& root);

// A column, row or grid container on `object` (added when missing), and an object's item settings.
LayoutGroup& AddLayout(Object& object, const Arrangement& portrait,
                       const std::optional<Arrangement>& landscape = std::nullopt);
LayoutItem& ItemOf(Object& object);  // adds one when missing

}  // namespace engine::ui
