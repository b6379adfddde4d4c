// The shared UI pieces on a headless canvas: where buttons put their icon and label, which texts follow the
// language and which panels catch taps.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/localisation/LanguageChangerText.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace tapway {
namespace {

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::SpriteShape;
using widgets::ButtonLayout;

struct Widgets : uitest::UiFixture {
    // Made anew for each test, after the base fixture has been constructed, since NewCanvas
    // belongs to it.
    engine::Object& canvas = NewCanvas().gameObject();

    // Rectangles are read in canvas space, so widgets under different parents can be compared
    // directly. Y grows upwards there.
    static Rect At(engine::Object& o) { return engine::ui::RectOf(o).CanvasRect(); }
    // Edges may touch or overshoot by 0.01, which absorbs float rounding in the layout.
    static bool Inside(const Rect& inner, const Rect& outer) {
        constexpr float e = 0.01f;
        return inner.min.x >= outer.min.x - e && inner.min.y >= outer.min.y - e &&
               inner.max.x <= outer.max.x + e && inner.max.y <= outer.max.y + e;
    }
};

// A case leaves out the icon with SpriteShape::Count and the label with an empty string; the test
// expects the matching child to be absent.
struct ButtonCase {
    const char* name;
    ButtonLayout layout;
    Vec2 size;
    SpriteShape icon;
    const char* label;
    bool stacked;  // the icon over the label rather than before it
};

// GoogleTest finds this by name and prints the case's name in a failure instead of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonLayouts : public Widgets, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonLayouts, IconAndLabelStayInsideAndApart) {
    const ButtonCase c = GetParam();
    engine::ui::Button& button = widgets::MakeButton(canvas, "Button", {100, -50}, c.size, colour::kSlate,
                                                     c.icon, c.label, 52, c.layout);
    Frames(1);
    const Rect outer = At(button.gameObject());
    engine::Object* icon = nullptr;
    engine::Object* label = nullptr;
    // The parts are found by their object names: the label by its exact name, the icon by an
    // ending, with at least one character before it.
    for (engine::Transform* child : button.transform().children()) {
        engine::Object& o = child->gameObject();
        if (o.name() == "Label")
            label = &o;
        else if (o.name().size() > 4 && o.name().ends_with("Icon"))
            icon = &o;
    }
    // Presence is settled first, so the checks below cannot be skipped because a part that should
    // exist was not found.
    ASSERT_EQ(icon != nullptr, c.icon != SpriteShape::Count);
    ASSERT_EQ(label != nullptr, std::string(c.label) != "");
    if (icon) {
        EXPECT_TRUE(Inside(At(*icon), outer));
        EXPECT_FALSE(icon->GetComponent<engine::ui::Image>()->raycastTarget)
            << "a tap on the icon is the button's";
    }
    if (label) {
        EXPECT_TRUE(Inside(At(*label), outer));
        // The text is searched for in the children too, because the object named Label may be just
        // the box that holds it.
        const engine::ui::Text& text = *label->GetComponentInChildren<engine::ui::Text>();
        EXPECT_FALSE(text.wordWrap);
        EXPECT_TRUE(text.bold);
    }
    if (icon && label) {
        if (c.stacked) {
            EXPECT_GT(At(*icon).center().y, At(*label).center().y);
        } else {
            // Touching is allowed, overlapping is not: the icon ends where the label begins or
            // before it.
            EXPECT_LE(At(*icon).max.x, At(*label).min.x);
        }
    }
    // With no label to make room for, the icon must sit in the middle and not keep its place at
    // the side.
    if (icon && !label) {
        EXPECT_NEAR(At(*icon).center().x, outer.center().x, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, ButtonLayouts,
    ::testing::Values(
        ButtonCase{"FittedWide", ButtonLayout::Fitted, {640, 200}, SpriteShape::Play, "PLAY", false},
        ButtonCase{"FittedSquare", ButtonLayout::Fitted, {300, 200}, SpriteShape::Star, "RATE US", true},
        ButtonCase{"FittedIconOnly", ButtonLayout::Fitted, {150, 150}, SpriteShape::ArrowLeft, "", false},
        ButtonCase{"CentredWithIcon", ButtonLayout::Centred, {520, 160}, SpriteShape::Play, "START", false},
        ButtonCase{"CentredLabelOnly", ButtonLayout::Centred, {360, 150}, SpriteShape::Count, "OK", false},
        ButtonCase{"CentredIconOnly", ButtonLayout::Centred, {150, 150}, SpriteShape::ArrowLeft, "", false}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

// The advert badge stands where it is put on a button's corner, whatever the button arranges inside.
TEST_F(Widgets, AnAdBadgeKeepsItsCornerOverARowButton) {
    for (const ButtonLayout layout : {ButtonLayout::Centred, ButtonLayout::Fitted}) {
        engine::ui::Button& button = widgets::MakeButton(canvas, "Watch", {0, 0}, {320, 150}, colour::kRose,
                                                         SpriteShape::Film, "WATCH", 44, layout);
        // The offset counts from the button's centre, so the badge is expected at that centre plus
        // (130, 60) in canvas space.
        engine::Object& badge = widgets::AdBadge(button.gameObject(), {130, 60});
        // Both layouts arrange the button's children, and the badge is one of them. Running the
        // arrangement again after it was added would drag it into the row if it were not left out.
        engine::ui::ApplyLayout(button.gameObject());  // as a new window size or language arranges it again
        Frames(1);
        const Rect outer = At(button.gameObject());
        const Vec2 centre = At(badge).center();
        EXPECT_NEAR(centre.x, outer.center().x + 130, 0.5f);
        EXPECT_NEAR(centre.y, outer.center().y + 60, 0.5f);
        // Both rounds build at the same place, so the finished button is hidden before the next is
        // made.
        button.gameObject().SetActive(false);
    }
}

// Unlike the label made by MakeButton, which stays on one line, this caption takes the whole
// button as its box and wraps in it.
TEST_F(Widgets, ATextButtonsCaptionFillsItAndWraps) {
    engine::ui::Button& button =
        widgets::TextButton(canvas, "Tool", {0, 0}, {240, 140}, colour::kGreen, "generator.generate", 44);
    Frames(1);
    engine::ui::Text* caption = button.gameObject().GetComponentInChildren<engine::ui::Text>();
    ASSERT_NE(caption, nullptr);
    const Rect outer = At(button.gameObject());
    const Rect inner = At(caption->gameObject());
    EXPECT_NEAR(inner.width(), outer.width(), 0.01f);
    EXPECT_NEAR(inner.height(), outer.height(), 0.01f);
    EXPECT_TRUE(caption->wordWrap);
    EXPECT_TRUE(caption->bold);
    EXPECT_EQ(caption->fontSize, 44);
}

// The same call serves both kinds of text: one that is a key of the language table gets a
// LanguageChangerText holding that key, and one such as a count gets none and is shown as written.
TEST_F(Widgets, TableKeysFollowTheLanguageOtherTextsStayAsGiven) {
    engine::ui::Text& keyed = widgets::Caption(canvas, "Title", {0, 0}, {600, 100}, "characters.title", 60);
    engine::ui::Text& plain = widgets::Caption(canvas, "Count", {0, -200}, {600, 100}, "0/3", 60);
    const LanguageChangerText* changer = keyed.GetComponent<LanguageChangerText>();
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->key, "characters.title");
    EXPECT_EQ(plain.GetComponent<LanguageChangerText>(), nullptr);
    EXPECT_EQ(plain.text, "0/3");
    EXPECT_FALSE(keyed.wordWrap);
    EXPECT_TRUE(keyed.bold);
    // Captions are bold unless the last argument says otherwise.
    EXPECT_FALSE(
        widgets::Caption(canvas, "Hint", {0, 200}, {600, 100}, "hint", 40, colour::kSoft, false).bold);
}

// Both small panels lie within the large one, which spans -400 to 400. The left one is made
// without the catching flag, so a tap at its centre goes through to the panel below; the right one
// keeps the tap.
TEST_F(Widgets, OnlyAPanelThatCatchesTapsTakesThem) {
    engine::Object& below = widgets::Panel(canvas, "Below", {0, 0}, {800, 800}, colour::kInk, true);
    engine::Object& through = widgets::Panel(canvas, "Through", {-200, 0}, {200, 200}, colour::kPanel);
    engine::Object& catcher = widgets::Panel(canvas, "Catcher", {200, 0}, {200, 200}, colour::kPanel, true);
    Frames(1);
    auto hit = [&](engine::Object& o) { return ui.Raycast(Px(At(o).center())); };
    EXPECT_EQ(hit(through), &below);
    EXPECT_EQ(hit(catcher), &catcher);
}

// Widgets made without a position inside a row: a size is kept, an ItemSpec shares the room by its
// settings, a text measured; in a parent that is no container they sit at its centre.
TEST_F(Widgets, ContainerChildrenTakeTheirPlaceFromTheContainer) {
    engine::Object& row = widgets::Box(canvas, "Row", {900, 200});
    engine::ui::Arrangement arrangement;
    arrangement.kind = engine::ui::LayoutKind::Row;
    arrangement.align = 0;
    engine::ui::AddLayout(row, arrangement);
    engine::Object& fixed = widgets::Panel(row, "Fixed", {150, 120}, colour::kPanel);
    // The width of 0 is left to the text to decide; without stretch the box takes the measured
    // width and no share of the spare room.
    engine::ui::Text& measured = widgets::Caption(
        row, "Measured", widgets::ItemSpec{.size = {0, 100}, .stretch = false}, "characters.title", 60);
    // The width of 100 is only a starting size, as the weight claims what is left. If the caption
    // measured 400, the button would get 900 - 150 - 400 = 350.
    engine::ui::Button& wide =
        widgets::MakeButton(row, "Wide", widgets::ItemSpec{.size = {100, 200}, .weight = 1}, colour::kGreen,
                            SpriteShape::Count, "");
    // The canvas is no container, so this box has nothing to arrange it and falls back to the
    // centre.
    engine::Object& alone = widgets::Box(canvas, "Alone", {300, 100});
    // The row is arranged after all its children exist, since the weighted one depends on the
    // widths of the others.
    engine::ui::ApplyLayout(canvas);
    Frames(1);

    const Rect r = At(row), f = At(fixed), m = At(widgets::HolderOf(measured)), w = At(wide.gameObject());
    EXPECT_NEAR(f.width(), 150, 0.01f);
    EXPECT_NEAR(f.height(), 120, 0.01f);
    EXPECT_NEAR(f.min.x, r.min.x, 0.01f);
    // Half a unit is allowed for rounding of the measured width.
    EXPECT_GE(m.width() + 0.5f, measured.MeasureIn({0, 0}).x) << "the caption's box is as wide as its text";
    EXPECT_GT(m.width(), 100);
    // Each child begins where the previous one ends, so together the three fill the row without
    // gaps or overlap.
    EXPECT_NEAR(m.min.x, f.max.x, 0.01f);
    EXPECT_NEAR(w.min.x, m.max.x, 0.01f);
    EXPECT_NEAR(w.max.x, r.max.x, 0.01f) << "the weighted button takes the rest of the row";
    EXPECT_NEAR(w.height(), 200, 0.01f);
    EXPECT_NEAR(At(alone).center().x, At(canvas).center().x, 0.01f);
    EXPECT_NEAR(At(alone).center().y, At(canvas).center().y, 0.01f);
}

// Back points against the reading direction, and turns when the language's direction changes.
TEST_F(Widgets, TheBackArrowPointsAgainstTheReadingDirection) {
    engine::ui::Button& back = widgets::BackButton(canvas);
    // PointsBack gives an ordinary button the same turning arrow, so both are put through the same
    // checks.
    engine::ui::Button& keep = widgets::PointsBack(widgets::MakeButton(
        canvas, "Keep", {0, -300}, {390, 170}, colour::kSlate, SpriteShape::ArrowLeft, "KEEP"));
    auto arrowOf = [](engine::ui::Button& b) {
        for (engine::Transform* child : b.transform().children())
            if (auto* image = child->gameObject().GetComponent<engine::ui::Image>()) return image;
        // The cast gives this return the same type as the one above; a bare nullptr would make the
        // lambda's return type ambiguous.
        return static_cast<engine::ui::Image*>(nullptr);
    };
    const engine::ui::Sprite left = engine::ui::SpriteOf(SpriteShape::ArrowLeft);
    const engine::ui::Sprite right = engine::ui::SpriteOf(SpriteShape::ArrowRight);
    // If both shapes gave the same sprite, the comparisons below would pass without proving
    // anything.
    ASSERT_NE(left, right);
    // Going there and back shows that the arrow follows each change and does not just flip once.
    for (const bool rightToLeft : {false, true, false}) {
        engine::ui::SetLayoutRightToLeft(rightToLeft);
        Frames(1);
        for (engine::ui::Button* b : {&back, &keep}) {
            engine::ui::Image* arrow = arrowOf(*b);
            ASSERT_NE(arrow, nullptr) << b->gameObject().name();
            EXPECT_EQ(arrow->sprite, rightToLeft ? right : left)
                << b->gameObject().name() << " " << rightToLeft;
        }
    }
    // A back button built while the direction is right to left points right from its first frame.
    engine::ui::SetLayoutRightToLeft(true);
    // No frame runs in between, so the sprite has to be chosen while the button is built and not
    // by a later update.
    EXPECT_EQ(arrowOf(widgets::BackButton(canvas))->sprite, right);
    // The direction is global, so it is put back for the tests that follow.
    engine::ui::SetLayoutRightToLeft(false);
}

}  // namespace
}  // namespace tapway
