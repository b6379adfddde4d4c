/*
 * Drives a toggle and an input field through queued input events and frames, then reads their
 * state, their graphics and the values their listeners received. Type() and Key() only queue
 * events, which take effect when Frames() runs; results of Tap() are checked straight after it.
 * The typing filter is checked separately as a plain function, without a canvas.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

struct ControlsTest : UiFixture {
    Canvas* canvas = nullptr;
    void SetUp() override { canvas = &NewCanvas(); }
    void Type(const std::string& text) {
        InputEvent e{InputEvent::Type::Text};
        e.text = text;
        input.Queue(e);
    }
    // Queues the press and the release together, so no key stays held for later steps.
    void Key(engine::Key key) {
        InputEvent e{InputEvent::Type::KeyDown};
        e.key = key;
        input.Queue(e);
        InputEvent up{InputEvent::Type::KeyUp};
        up.key = key;
        input.Queue(up);
    }
};

TEST_F(ControlsTest, AToggleFlipsOnClickShowsItsCheckAndNotifies) {
    Image& box = Box(canvas->gameObject(), "Toggle", {{100, 100}, {250, 250}});
    Object& check = CreateUiObject("Check", box.gameObject());
    Image& mark = check.AddComponent<Image>();
    auto& toggle = box.gameObject().AddComponent<Toggle>();
    toggle.graphic = &mark;
    std::vector<bool> values;
    toggle.onValueChanged.AddListener([&](bool on) { values.push_back(on); });
    Frames(1);
    // Nothing has set the toggle yet, so it starts on and its check is shown.
    EXPECT_TRUE(mark.enabled());
    Tap({175, 175});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.enabled());
    // The silent setter turns it on without telling the listener, and SetIsOn(true) then changes
    // nothing, so the tap's false remains the only value recorded.
    toggle.SetIsOnWithoutNotify(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(values, std::vector<bool>{false});
    toggle.interactable = false;
    Tap({175, 175});
    EXPECT_TRUE(toggle.isOn());
}

// The expected string is the whole new text, not just the part accepted from the typing. A limit
// of 0 means no limit.
struct FilterCase {
    const char* current;
    const char* typed;
    InputField::ContentType type;
    int limit;
    const char* expected;
};

// A minus sign counts only at the start of the whole text: "-1-2" gives "-12", while "-3" typed
// after "5" gives "53". Standard text drops the line break but keeps accented letters.
TEST(InputFilter, KeepsWhatTheContentTypeAllows) {
    using T = InputField::ContentType;
    const FilterCase cases[] = {
        {"", "12a3", T::DigitsOnly, 0, "123"},    {"", "-12", T::DigitsOnly, 0, "12"},
        {"", "-1-2", T::IntegerNumber, 0, "-12"}, {"5", "-3", T::IntegerNumber, 0, "53"},
        {"", "Héllo\n", T::Standard, 0, "Héllo"}, {"ab", "cdef", T::Standard, 4, "abcd"},
        {"", "سلام", T::Standard, 3, "سلا"},  // the limit counts characters, not bytes
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(InputField::Filter(c.current, c.typed, c.type, c.limit), c.expected);
    }
}

TEST_F(ControlsTest, AnInputFieldTakesKeysWhileFocusedAndReportsTheEndOfTheEdit) {
    Image& bg = Box(canvas->gameObject(), "Field", {{100, 1000}, {700, 1130}});
    Object& label = CreateUiObject("Text", bg.gameObject());
    RectOf(label).FillParent();
    Text& text = label.AddComponent<Text>();
    // The label covers the field, so it must not catch the press meant for the background's
    // InputField.
    text.raycastTarget = false;
    Object& hint = CreateUiObject("Placeholder", bg.gameObject());
    Image& placeholder = hint.AddComponent<Image>();
    placeholder.raycastTarget = false;
    auto& field = bg.gameObject().AddComponent<InputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.contentType = InputField::ContentType::DigitsOnly;
    std::vector<std::string> ends;
    field.onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    Type("7");  // not focused yet: ignored
    Frames(1);
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(placeholder.enabled());

    Tap({400, 1060});
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(ui.textInputWanted());
    EXPECT_FALSE(placeholder.enabled());
    // All queued before one frame and handled in order: "1x2" is filtered to "12", Backspace
    // leaves "1", and "45" makes "145".
    Type("1x2");
    Key(engine::Key::Backspace);
    Type("45");
    Frames(1);
    EXPECT_EQ(field.text(), "145");
    // rfind with position 0 tests only whether the string starts with the digits.
    EXPECT_EQ(text.text.rfind("145", 0), 0u);  // shown, with a caret while focused

    // The blinking caret never moves the digits: off, it is there but clear.
    std::vector<std::string> shown;
    // Steps up to 90 frames until a second, different string shows up, which gives both states of
    // the caret.
    for (int f = 0; f < 90 && shown.size() < 2; ++f) {
        if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
        Frames(1);
    }
    ASSERT_EQ(shown.size(), 2u) << "the caret blinks";
    const text::FontSet* fonts = ui.Fonts();
    ASSERT_NE(fonts, nullptr);
    text::TextLayoutOptions options;
    // Same size as the field's rect: 700 - 100 by 1130 - 1000.
    options.boxWidth = 600;
    options.boxHeight = 130;
    options.horizontal = text::HorizontalAlign::Center;
    options.vertical = text::VerticalAlign::Middle;
    // The caret's colour travels in the string's tags; with rich text off they would be drawn as
    // glyphs and the count would not be four.
    options.richText = true;
    options.color = {1, 1, 1, 1};
    const text::TextLayoutResult a = text::LayoutText(shown[0], options, *fonts, *ui.Atlas());
    const text::TextLayoutResult b = text::LayoutText(shown[1], options, *fonts, *ui.Atlas());
    ASSERT_EQ(a.quads.size(), 4u);
    ASSERT_EQ(b.quads.size(), 4u);
    // Quads 0 to 2 are the digits; quad 3 is the caret.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(a.quads[i].x0, b.quads[i].x0);
        EXPECT_FLOAT_EQ(a.quads[i].y0, b.quads[i].y0);
    }
    EXPECT_NE(a.quads[3].color.a, b.quads[3].color.a) << "one caret shown, one clear";

    Key(engine::Key::Return);
    Frames(1);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(text.text, "145");
    EXPECT_EQ(ends, std::vector<std::string>{"145"});

    // A press elsewhere ends an edit too.
    Tap({400, 1060});
    // The earlier text is kept on refocus, so "9" is added to "145". The tap at (900, 200) lies
    // outside the field and reports "1459".
    Type("9");
    Frames(1);
    Tap({900, 200});
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(ui.textInputWanted());
    EXPECT_EQ(ends, (std::vector<std::string>{"145", "1459"}));
}

}  // namespace
}  // namespace uitest
