#include "game/tutorial/TutorialView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterPortraits.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/gameplay_ui/LoopSpritesScript.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialTapScript.h"
#include "game/tutorial/TutorialTrigger.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

using widgets::ItemSpec;
using widgets::Label;
using widgets::Shape;

// The chat overlay lets the road show through; its boxes are a touch more solid than other panels.
constexpr Vec4 kChatDim{0.03f, 0.04f, 0.09f, 0.45f};
constexpr Vec4 kChatPanel{0.13f, 0.16f, 0.27f, 0.97f};
// The tutorial's speaker is the first character.
constexpr int kSpeakerCharacter = 0;

// The chat boxes and the tap prompt stand on the bottom edge, below the runner, over road already run:
// the runner they speak for, and the arrow over its head, stay in sight while the camera drifts.
constexpr float kAboveBottom = 40;
constexpr Vec2 kChatSize{1000, 460};
constexpr Vec2 kPromptSize{820, 210};
// The prompt's plate: dark enough that the gold words read on it over any road or sky.
constexpr Vec4 kPromptPlate{0.05f, 0.06f, 0.12f, 0.92f};

// A full-size column on `parent` that holds one child of `size` on the bottom edge.
Object& BottomPlace(Object& parent, const std::string& name, Vec2 size, float aboveBottom) {
    Arrangement column;
    AddLayout(parent, column);
    widgets::Spacer(parent);
    Object& place = widgets::Slot(parent, name, size);
    widgets::Gap(parent, aboveBottom);
    return place;
}

// A rounded plate filling `parent` that lets taps through and lays its children out in a row.
Object& PlateRow(Object& parent, const std::string& name, Vec4 tint) {
    Object& plate = CreateUiObject(name, parent);
    RectOf(plate).FillParent();
    AddPanel(plate, SpriteShape::RoundedRect, tint).raycastTarget = false;
    Arrangement row;
    row.kind = LayoutKind::Row;
    row.padding = {40, 40, 0, 0};
    row.gap = 20;
    AddLayout(plate, row);
    return plate;
}

// One chat box: the speaker beside a column with the words and a "tap to continue" hint.
Text& ChatBox(Object& place, int index, CanvasGroup*& group, CharacterPortraitTextures& portraits) {
    // Every box fills the same place; one shows at a time.
    Object& box = CreateUiObject("Chat_" + std::to_string(index), place);
    RectOf(box).FillParent();
    group = &box.AddComponent<CanvasGroup>();
    group->alpha = 0;
    Object& panel = PlateRow(box, "Panel", kChatPanel);

    // The speaker: the first character's portrait, drawn from its own model, in a gold frame, a little
    // above the box's middle.
    Arrangement speakerColumn;
    speakerColumn.padding = {0, 0, 0, 60};
    Object& speakerPlace =
        widgets::Group(panel, "SpeakerPlace", speakerColumn, std::nullopt, {240, kChatSize.y});
    Object& speaker = widgets::Slot(speakerPlace, "Speaker", {240, 240});
    Shape(speaker, "Frame", SpriteShape::Circle, {240, 240}, colour::kGold);
    Shape(speaker, "Back", SpriteShape::Circle, {220, 220}, {0.2f, 0.24f, 0.38f, 1});
    Image& face = widgets::Box(speaker, "Portrait", {0, -6}, {210, 210}).AddComponent<Image>();
    face.sprite = portraits.Portrait(kSpeakerCharacter);
    face.preserveAspect = true;
    face.raycastTarget = false;

    Arrangement textColumn;
    textColumn.padding = {0, 0, 30, 15};
    textColumn.gap = 55;
    Object& say = widgets::Group(panel, "Say", textColumn, std::nullopt, {660, kChatSize.y});
    Text& words =
        Label(say, "Words", {660, 300}, "tutorial.chat." + std::to_string(index), 44, colour::kWhite, false);
    words.horizontalAlign = text::HorizontalAlign::Left;
    // The hint ends in its arrow at the box's trailing side.
    Arrangement hintRow;
    hintRow.kind = LayoutKind::Row;
    hintRow.align = 1;
    hintRow.gap = 10;
    Object& hint = widgets::Group(say, "HintRow", hintRow, std::nullopt, {660, 60});
    Label(hint, "Hint", {468, 60}, "tutorial.tapToContinue", 36, colour::kSoft, true);
    Shape(hint, "HintArrow", SpriteShape::ArrowRight, {44, 44}, colour::kSoft);
    return words;
}

// The tap prompt: "TAP NOW!" on a dark plate beside a finger tapping, flip-book style.
void TapPrompt(Object& prompt) {
    Object& place = BottomPlace(prompt, "PromptPlace", kPromptSize, kAboveBottom + 120);
    Object& plate = PlateRow(place, "Plate", kPromptPlate);
    Text& words = widgets::Caption(plate, "TapNow", ItemSpec{}, "tutorial.tapNow", 80, colour::kGold, true);
    LayoutItem& item = ItemOf(widgets::HolderOf(words));
    item.portrait.weight = 1;
    item.portrait.size = {0, 130};
    item.portrait.stretch = false;
    item.text = words;
    Arrangement handColumn;
    handColumn.gap = 4;
    Object& hand = widgets::Group(plate, "Hand", handColumn, std::nullopt, {150, kPromptSize.y});
    Image& tap = Shape(hand, "Tap", SpriteShape::Circle, {110, 110}, colour::kGold);
    auto& flip = tap.gameObject().AddComponent<LoopSpritesScript>();
    flip.allSprites = {SpriteOf(SpriteShape::Circle), SpriteOf(SpriteShape::Ring)};
    flip.switchSpeed = 0.3f;
    flip.imageToChangeSprite = tap;
    Shape(hand, "Finger", SpriteShape::ArrowUp, {70, 70}, colour::kWhite);
    ApplyLayout(prompt);
}

}  // namespace

TutorialManager& BuildTutorial(Object& startScreen, Object& pauseButton) {
    Engine& engine = Engine::Get();
    Canvas& canvas = CreateCanvas("TutorialCanvas", 20);
    Object& root = canvas.gameObject();
    auto& portraits = root.AddComponent<CharacterPortraitTextures>();

    // The chat overlay takes every tap, so nothing under it reacts while a box is up.
    Object& overlay = CreateUiObject("TutorialChat", root);
    RectOf(overlay).FillParent();
    overlay.AddComponent<Image>().color = kChatDim;
    overlay.SetActive(false);
    std::vector<Ref<CanvasGroup>> boxes;
    Text* firstMove = nullptr;
    Text* secondMove = nullptr;
    Object& chatPlace = BottomPlace(overlay, "ChatPlace", kChatSize, kAboveBottom);
    for (int i = 0; i < kTutorialChats; ++i) {
        CanvasGroup* group = nullptr;
        Text& words = ChatBox(chatPlace, i, group, portraits);
        boxes.emplace_back(group);
        if (i == 4) firstMove = &words;
        if (i == 5) secondMove = &words;
    }
    ApplyLayout(overlay);

    Object& prompt = CreateUiObject("TutorialTap", root);
    RectOf(prompt).FillParent();
    prompt.SetActive(false);
    prompt.AddComponent<TutorialTapScript>();
    TapPrompt(prompt);

    Object& triggers = engine.CreateObject("TutorialTriggers");
    triggers.SetActive(false);
    auto& road = triggers.AddComponent<TutorialRoadTriggers>();
    road.firstMoveText = firstMove;
    road.secondMoveText = secondMove;

    Object& managerObject = engine.CreateObject("TutorialManager");
    auto& manager = managerObject.AddComponent<TutorialManager>();
    manager.tutorialCanvas = overlay;
    manager.tutorialTriggers = triggers;
    manager.tutorialTapCanvas = prompt;
    manager.gameStartupScreen = startScreen;
    manager.allChatBoxes = boxes;
    manager.pauseButton = pauseButton;
    return manager;
}

}  // namespace tapway
