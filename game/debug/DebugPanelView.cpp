// The tester's panel (BuildDebugPanel): one column of rows over the whole window, and the corner button
// that opens it.
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/debug/DebugGameCanvas.h"
#include "game/localisation/Localise.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;
using widgets::Caption;
using widgets::Gap;

constexpr Vec4 kPanel{0.08f, 0.09f, 0.14f, 0.96f};
constexpr Vec4 kField{0.2f, 0.23f, 0.34f, 1};
constexpr Vec4 kButton{0.26f, 0.3f, 0.45f, 1};
constexpr Vec4 kGo{0.35f, 0.7f, 0.45f, 1};
// The rows keep to the reference column's width, centred in a wider window.
constexpr float kRowWidth = 1080;

// The two halves of the panel and what lies between them.
constexpr float kQueueHeight = 955;
constexpr float kGoHeight = 400;
constexpr float kGoGap = 80;
constexpr float kBodyWidth = 2 * kRowWidth + kGoGap;

// The panel's buttons carry a bold caption across the whole button.
constexpr int kButtonFont = 40;

InputField& Field(Object& parent, const std::string& name, Vec2 size, const std::string& hint) {
    Object& o = widgets::Box(parent, name, size);
    AddPanel(o, SpriteShape::RoundedRect, kField);
    InputField& field = o.AddComponent<InputField>();
    field.contentType = InputField::ContentType::IntegerNumber;
    field.characterLimit = 11;
    field.textComponent = AddLabel(o, "Text", "", 44);
    Text& placeholder = AddLabel(o, "Placeholder", "", 40, {1, 1, 1, 0.4f});
    LocaliseIfKey(placeholder, hint);
    field.placeholder = placeholder;
    return field;
}

// A row of the panel, `height` high, its children `gap` apart from the leading side after `lead`.
Object& Row(Object& column, const std::string& name, float height, float lead, float gap, float align = 0) {
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.padding = {lead, 0, 0, 0};
    row.gap = gap;
    row.align = align;
    return widgets::Group(column, name, row, std::nullopt, {kRowWidth, height});
}

Toggle& MakeToggle(Object& column, const std::string& name, const std::string& label) {
    Arrangement line;
    line.kind = LayoutKind::Row;
    line.gap = 30;
    line.align = 0;
    Object& row = widgets::Group(column, name, line, std::nullopt, {760, 120});
    Object& box = widgets::Box(row, "Box", {120, 120});
    AddPanel(box, SpriteShape::RoundedRect, kField);
    Toggle& toggle = box.AddComponent<Toggle>();
    Image& check = AddPanel(widgets::Box(box, "Check", {80, 80}), SpriteShape::Check, colour::kGold);
    check.raycastTarget = false;
    toggle.graphic = check;
    toggle.SetIsOnWithoutNotify(false);
    Text& text = Caption(row, "Label", {600, 120}, label, 44);
    text.horizontalAlign = text::HorizontalAlign::Left;
    return toggle;
}

}  // namespace

DebugGameCanvas* BuildDebugPanel() {
    if (DebugGameCanvas::Instance()) return nullptr;
    Canvas& canvas = CreateCanvas("DebugGameCanvas", 50);
    Object& root = canvas.gameObject();
    root.SetActive(false);  // wakes once wired
    auto& panel = root.AddComponent<DebugGameCanvas>();
    // Kept in the bottom corner of the window, out of the way of play.
    panel.debugButton = widgets::TextButton(root, "DebugButton", {140, 120}, {0.7f, 0.2f, 0.5f, 0.85f},
                                            "debug.button", kButtonFont);
    RectOf(panel.debugButton->gameObject()).Place({0, 0}, {10, 40}, {140, 120});

    Object& page = CreateUiObject("DebugPanel", root);
    RectOf(page).FillParent();
    page.AddComponent<Image>().color = kPanel;
    panel.debugPanel = page;
    Arrangement column;
    AddLayout(page, column);

    Gap(page, 55);
    // Upright the title's row is the column's; in landscape it spans both halves, the close button at
    // its far end.
    Object& top = Row(page, "TitleRow", 130, 190, 0);
    LayoutGroup& topRow = *top.GetComponent<LayoutGroup>();
    Arrangement acrossTop = topRow.portrait;
    acrossTop.padding.left = (kBodyWidth - 700) / 2;
    acrossTop.gap = kBodyWidth - acrossTop.padding.left - 700 - 160;
    topRow.landscape = acrossTop;
    ItemSpec topWide = ItemOf(top).portrait;
    topWide.size.x = kBodyWidth;
    ItemOf(top).landscape = topWide;
    Caption(top, "Title", {700, 110}, "debug.title", 72, colour::kGold);
    panel.debugClosePanel =
        widgets::TextButton(top, "Close", {160, 130}, kButton, "debug.close", kButtonFont);

    // Queueing and going to a level: one above the other upright, side by side in landscape.
    Arrangement stacked;
    Arrangement sideBySide;
    sideBySide.kind = LayoutKind::Row;
    Object& body =
        widgets::Group(page, "Body", stacked, sideBySide, {kRowWidth, kQueueHeight + kGoGap + kGoHeight});
    ItemSpec wide = ItemOf(body).portrait;
    wide.size = {kBodyWidth, kQueueHeight};
    ItemOf(body).landscape = wide;

    Object& queue = widgets::Group(body, "Queue", stacked, std::nullopt, {kRowWidth, kQueueHeight});
    Gap(queue, 90);
    Object& currency = Row(queue, "CurrencyRow", 130, 120, 50);
    panel.addCurrencyField = Field(currency, "CurrencyField", {540, 130}, "debug.diamonds");
    panel.addCurrencyButton =
        widgets::TextButton(currency, "AddCurrency", {300, 130}, kButton, "debug.queue", kButtonFont);
    Gap(queue, 35);
    panel.currencyToAddText = Caption(queue, "CurrencyToAdd", {900, 80}, "Currency to add : 0", 44);
    Gap(queue, 60);
    panel.unlockAllLevelsToggle = MakeToggle(queue, "AllLevels", "debug.allLevels");
    Gap(queue, 20);
    panel.unlockAllArtifactsToggle = MakeToggle(queue, "AllArtefacts", "debug.allArtefacts");
    Gap(queue, 20);
    panel.unlockAllCharactersToggle = MakeToggle(queue, "AllCharacters", "debug.allCharacters");
    Gap(queue, 20);
    panel.goApplyChangesButton =
        widgets::TextButton(queue, "Apply", {600, 140}, kGo, "debug.apply", kButtonFont);

    Gap(body, kGoGap);
    Object& go = widgets::Group(body, "GoToLevel", stacked, std::nullopt, {kRowWidth, kGoHeight});
    Caption(go, "GoTitle", {900, 80}, "debug.goTitle", 44);
    Gap(go, 25);
    Object& level = Row(go, "LevelRow", 130, 0, 40, 0.5f);
    panel.worldInputField = Field(level, "World", {260, 130}, "1-3");
    panel.chapterInputField = Field(level, "Chapter", {260, 130}, "1-10");
    panel.levelInputField = Field(level, "Level", {260, 130}, "1-24");
    Gap(go, 25);
    panel.goToLevelButton = widgets::TextButton(go, "GoToLevel", {600, 140}, kGo, "debug.play", kButtonFont);
    Gap(page, 300);
    ApplyLayout(page);
    page.SetActive(false);

    root.SetActive(true);
    return &panel;
}

}  // namespace tapway
