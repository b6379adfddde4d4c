// Layout containers: columns, rows and grids place their children with padding, gaps, weights and
// limits, measure texts with the real font, mirror for right-to-left, switch arrangement by the window's
// shape and arrange again by themselves when the window changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

// Tests add children to a container, run ApplyLayout or a frame, then compare canvas rectangles
// with y pointing up. The destructor resets the reading direction, which is shared beyond the
// fixture and would mirror later tests.
struct LayoutTest : UiFixture {
    Canvas& canvas = NewCanvas();
    ~LayoutTest() override { SetLayoutRightToLeft(false); }

    // A container of `size` at the canvas's bottom-left corner, so its space is the canvas's.
    Object& Container(Vec2 size, const Arrangement& a, const std::optional<Arrangement>& landscape = {}) {
        Object& o = CreateUiObject("Container", canvas.gameObject());
        RectOf(o).Place({0, 0}, {0, 0}, size);
        // The box has to grow up and right from the corner. Centred on it, a 1000x600 box would
        // start at (-500, -300) and the expected numbers would no longer be canvas coordinates.
        RectOf(o).pivot = {0, 0};
        AddLayout(o, a, landscape);
        return o;
    }
    static Object& Child(Object& parent, const std::string& name, const ItemSpec& spec) {
        Object& o = CreateUiObject(name, parent);
        // Only the portrait spec is set. It also holds in a landscape window, which the turning
        // grid below relies on for its width cap.
        ItemOf(o).portrait = spec;
        return o;
    }
    static Rect At(Object& o) { return RectOf(o).CanvasRect(); }
};

void ExpectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.min.x, want.min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, want.min.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, want.max.x, 0.01f) << what;
    EXPECT_NEAR(r.max.y, want.max.y, 0.01f) << what;
}

TEST_F(LayoutTest, ColumnsAndRowsPlaceByPaddingGapWeightAndLimits) {
    struct Case {
        const char* name;
        LayoutKind kind;
        float align;
        std::vector<ItemSpec> items;
        std::vector<Rect> want;  // canvas rects, container 1000x600 at the origin, padding 10/20/30/40, gap 5
    };
    ItemSpec fixed;
    fixed.size = {100, 50};
    // Keeps the item 100 wide in a column instead of filling it: centred in x 10..980, its middle
    // is 495 and it spans 445..545.
    fixed.stretch = false;
    ItemSpec stretched = fixed;
    stretched.stretch = true;
    ItemSpec weighted;
    weighted.weight = 1;
    // With one fixed item and two gaps, 530 - 50 - 10 = 470 is spare. Weights 1 and 3 split it
    // into 117.5 and 352.5.
    ItemSpec heavy = weighted;
    heavy.weight = 3;
    ItemSpec capped = weighted;
    // An even split of the 525 left after the gap would be 262.5 each. The cap stops this item at
    // 50, and the other takes the remaining 475 rather than leaving a hole.
    capped.maxSize = {kNoLimit, 50};
    ItemSpec leading = fixed;
    // In a row this pins the item to the bottom of the inner box, y 40..90, where the plain fixed
    // item sits centred at 280..330.
    leading.align = {0, 0};
    // In the centred column the items and gap take 105 of 530, so half of the remaining 425 goes
    // above: the first top edge is 570 - 212.5 = 357.5.
    const std::vector<Case> cases = {
        // Inner box: x 10..980, y 40..570 (top padding 30, bottom 40).
        {"column packed at the top",
         LayoutKind::Column,
         0,
         {fixed, fixed},
         {{{445, 520}, {545, 570}}, {{445, 465}, {545, 515}}}},
        {"column centred",
         LayoutKind::Column,
         0.5f,
         {fixed, stretched},
         {{{445, 307.5f}, {545, 357.5f}}, {{10, 252.5f}, {980, 302.5f}}}},
        {"column weights share the spare room",
         LayoutKind::Column,
         0,
         {fixed, weighted, heavy},
         {{{445, 520}, {545, 570}}, {{10, 397.5f}, {980, 515}}, {{10, 40}, {980, 392.5f}}}},
        {"a capped weight leaves the rest to the others",
         LayoutKind::Column,
         0,
         {capped, weighted},
         {{{10, 520}, {980, 570}}, {{10, 40}, {980, 515}}}},
        {"row from the leading side",
         LayoutKind::Row,
         0,
         {fixed, leading, weighted},
         {{{10, 280}, {110, 330}}, {{115, 40}, {215, 90}}, {{220, 40}, {980, 570}}}},
    };
    for (const Case& c : cases) {
        Arrangement a;
        a.kind = c.kind;
        // The order is left, right, top, bottom.
        a.padding = {10, 20, 30, 40};
        a.gap = 5;
        a.align = c.align;
        Object& box = Container({1000, 600}, a);
        std::vector<Object*> kids;
        for (size_t i = 0; i < c.items.size(); ++i)
            kids.push_back(&Child(box, "Item" + std::to_string(i), c.items[i]));
        ApplyLayout(box);
        for (size_t i = 0; i < kids.size(); ++i) ExpectRect(At(*kids[i]), c.want[i], c.name);
    }
}

TEST_F(LayoutTest, ShortRoomShrinksTowardsTheMinimumsAndArrangingAgainChangesNothing) {
    Arrangement a;
    a.kind = LayoutKind::Row;
    Object& box = Container({300, 100}, a);
    ItemSpec soft;
    soft.size = {200, 100};
    // The item may give up 100 of its width at most; here 50 is enough.
    soft.minSize = {100, 0};
    Object& first = Child(box, "Soft", soft);
    Object& plain = CreateUiObject("Plain", box);  // no item: keeps the size it was given
    RectOf(plain).Place({0.5f, 0.5f}, {0, 0}, {150, 40});
    ApplyLayout(box);
    // 350 wanted in 300: only the soft item can give, 50 of its 100.
    ExpectRect(At(first), {{0, 0}, {150, 100}}, "soft");
    ExpectRect(At(plain), {{150, 30}, {300, 70}}, "plain");
    // A plain child's size is read from the same rectangle that arranging writes, so a pass that
    // altered it would feed the next one and drift.
    ApplyLayout(box);
    ApplyLayout(box);
    ExpectRect(At(plain), {{150, 30}, {300, 70}}, "plain, arranged again");
    EXPECT_EQ(RectOf(plain).pivot, Vec2(0.5f, 0.5f)) << "a scaled press still scales about the centre";
}

TEST_F(LayoutTest, TextsGetTheRoomTheirFontNeedsAndWrapInColumns) {
    Arrangement a;
    a.kind = LayoutKind::Row;
    a.align = 0;
    Object& row = Container({2000, 200}, a);
    std::vector<Object*> labels;
    for (const char* word : {"OK", "CHARACTERS", "\u0627\u0644\u0634\u062e\u0635\u064a\u0627\u062a"}) {
        Object& o = CreateUiObject(word, row);
        Text& t = o.AddComponent<Text>();
        t.text = word;
        t.fontSize = 60;
        t.wordWrap = false;
        // Added once to the measured size, not once per side: 40 in all to the width.
        ItemOf(o).textMargin = {40, 20};
        labels.push_back(&o);
    }
    ApplyLayout(row);
    const Text& ok = *labels[0]->GetComponent<Text>();
    // With wrapping off, a zero room does not squeeze the text, so this is its natural one-line
    // size.
    const Vec2 measured = ok.MeasureIn({0, 0});
    // Without glyphs the boxes would hold little but their margin, and the comparisons below would
    // say nothing about the font.
    ASSERT_GT(measured.x, 40) << "fonts must load (TAPWAY_RESOURCES)";
    EXPECT_NEAR(At(*labels[0]).width(), measured.x + 40, 0.01f);
    EXPECT_GT(At(*labels[1]).width(), 3 * At(*labels[0]).width());
    EXPECT_GT(At(*labels[2]).width(), 100) << "Arabic is measured too";
    EXPECT_NEAR(At(*labels[1]).min.x, At(*labels[0]).max.x, 0.01f);

    // In a narrow column a long text wraps at the column's width and takes the lines' height.
    Object& column = Container({300, 1000}, Arrangement{});
    Object& body = CreateUiObject("Body", column);
    ItemOf(body);  // stretched across the column
    Text& t = body.AddComponent<Text>();
    t.text = "a text long enough to need several lines here";
    t.fontSize = 40;
    // The width has to be settled before the height: the text is measured at the column's 300, and
    // the lines it breaks into there decide how tall the box is.
    ApplyLayout(column);
    EXPECT_NEAR(At(body).width(), 300, 0.01f);
    EXPECT_GT(At(body).height(), 3 * 40.0f);
    EXPECT_NEAR(At(body).height(), t.MeasureIn({300, 0}).y, 0.01f);
}

TEST_F(LayoutTest, RowsAndLeadingSidesMirrorForRightToLeft) {
    Arrangement a;
    a.kind = LayoutKind::Row;
    a.align = 0;
    // Unequal sides, 10 and 30, so that a mirrored row which failed to swap them would land 20
    // units off.
    a.padding = {10, 30, 0, 0};
    Object& row = Container({1000, 100}, a);
    ItemSpec icon;
    icon.size = {100, 100};
    ItemSpec label;
    label.weight = 1;
    Object& first = Child(row, "Icon", icon);
    Object& second = Child(row, "Label", label);
    ApplyLayout(row);
    ExpectRect(At(first), {{10, 0}, {110, 100}}, "icon at the left");
    ExpectRect(At(second), {{110, 0}, {970, 100}}, "label right of it");
    SetLayoutRightToLeft(true);
    Frames(1);  // the service arranges again by itself
    ExpectRect(At(first), {{890, 0}, {990, 100}}, "icon at the right, padding swapped");
    ExpectRect(At(second), {{30, 0}, {890, 100}}, "label left of it");
}

TEST_F(LayoutTest, NestedContainersMeasureAsTheirContent) {
    Arrangement column;
    column.align = 0;
    Object& outer = Container({600, 800}, column);
    Arrangement rowArrangement;
    rowArrangement.kind = LayoutKind::Row;
    rowArrangement.gap = 20;
    rowArrangement.padding = Padding::All(10);
    Object& row = CreateUiObject("Row", outer);
    AddLayout(row, rowArrangement);
    // Otherwise the row would be stretched to the column's 600 and its measured width would not
    // show.
    ItemOf(row).portrait.stretch = false;
    ItemSpec square;
    square.size = {100, 120};
    Object& a = Child(row, "A", square);
    Object& b = Child(row, "B", square);
    // One call on the outer container also places the row's own children. The row measures 10 +
    // 100 + 20 + 100 + 10 = 240 by 10 + 120 + 10 = 140, so centred in 600 it starts at 180, and
    // its bottom is 800 - 140 = 660.
    ApplyLayout(outer);
    ExpectRect(At(row), {{180, 660}, {420, 800}}, "the row as wide as its content, centred");
    ExpectRect(At(a), {{190, 670}, {290, 790}}, "first in the row");
    ExpectRect(At(b), {{310, 670}, {410, 790}}, "second after the gap");
}

TEST_F(LayoutTest, GridsSwitchToTheirLandscapeArrangementWhenTheWindowTurns) {
    // A full-canvas grid: 3 columns upright, 6 in a landscape window.
    Object& grid = CreateUiObject("Grid", canvas.gameObject());
    RectOf(grid).FillParent();
    Arrangement portrait;
    portrait.kind = LayoutKind::Grid;
    portrait.columns = 3;
    portrait.gap = 30;
    portrait.padding = Padding::All(60);
    Arrangement landscape = portrait;
    landscape.columns = 6;
    AddLayout(grid, portrait, landscape);
    ItemSpec cell;
    // The width comes from the column, (1080 - 120 - 60) / 3 = 300 upright; only the height is
    // asked for here.
    cell.size = {0, 240};
    cell.maxSize = {250, kNoLimit};
    std::vector<Object*> cells;
    for (int i = 0; i < 12; ++i) cells.push_back(&Child(grid, "Cell" + std::to_string(i), cell));
    // Four rows and three gaps take 1050 of the 1800, so 375 stays free above them and the first
    // top edge is 1860 - 375 = 1485. The capped cell sits 25 inside its column, at x 85.
    Frames(1);
    // Upright 1080x1920: cells 300 wide, capped at 250 and centred; 4 rows of 240 centred in 1800.
    ExpectRect(At(*cells[0]), {{85, 1245}, {335, 1485}}, "first cell");
    EXPECT_NEAR(At(*cells[3]).min.x, At(*cells[0]).min.x, 0.01f) << "fourth starts the second row";

    Screen::SetSize(1920, 1080);
    Frames(1);
    // Canvas units need not equal window pixels, so the landscape checks go by the size read back.
    const Vec2 size = canvas.Size();
    ASSERT_GT(size.x, size.y);
    EXPECT_NEAR(At(*cells[5]).min.y, At(*cells[0]).min.y, 0.01f) << "six in a row";
    EXPECT_LT(At(*cells[6]).max.y, At(*cells[0]).min.y) << "the seventh below";
    EXPECT_LE(At(*cells[5]).max.x, size.x - 60 + 0.01f);
    // Six capped cells, five gaps and the padding need 1500 + 150 + 120 = 1770 units of canvas
    // width.
    for (Object* c : cells) EXPECT_NEAR(At(*c).width(), 250, 0.01f);
}

TEST_F(LayoutTest, AGridOfFixedColumnsCentresTheBlockWithItsOwnRowGap) {
    Arrangement a;
    a.kind = LayoutKind::Grid;
    a.columns = 3;
    a.cellWidth = 100;
    a.gap = 10;
    // Replaces the gap between rows only. With 10 there too, the second row would span 370..430
    // instead of 340..400.
    a.rowGap = 40;
    a.align = 0;
    Object& grid = Container({1000, 500}, a);
    std::vector<Object*> cells;
    for (int i = 0; i < 5; ++i) {
        Object& o = CreateUiObject("Cell" + std::to_string(i), grid);
        RectOf(o).Place({0.5f, 0.5f}, {0, 0}, {80, 60});  // keeps its size
        cells.push_back(&o);
    }
    // An 80 wide cell is centred in its 100 wide column, hence 350 and not 340. The two cells of
    // the last row keep to the first two columns instead of being centred as a pair.
    ApplyLayout(grid);
    // The block is 320 wide, centred: columns from 340; rows of 60 from the top, 40 apart.
    ExpectRect(At(*cells[0]), {{350, 440}, {430, 500}}, "first");
    ExpectRect(At(*cells[2]), {{570, 440}, {650, 500}}, "third");
    ExpectRect(At(*cells[3]), {{350, 340}, {430, 400}}, "fourth starts the second row");
    ExpectRect(At(*cells[4]), {{460, 340}, {540, 400}}, "fifth");
}

TEST_F(LayoutTest, AspectKeepsItsShapeInsideTheRoomItGets) {
    Arrangement a;
    a.kind = LayoutKind::Row;
    Object& row = Container({900, 300}, a);
    ItemSpec art;
    art.weight = 1;
    // The height is the limit: filling the 900 of width would need 600 of height, so the picture
    // becomes 300 high and 450 wide, with 225 free on each side.
    art.aspect = 1.5f;
    Object& picture = Child(row, "Picture", art);
    ApplyLayout(row);
    ExpectRect(At(picture), {{225, 0}, {675, 300}}, "as high as the row, 1.5 times as wide, centred");
}

}  // namespace
}  // namespace uitest
