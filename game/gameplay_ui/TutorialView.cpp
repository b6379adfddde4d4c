/*
 * Builds the tutorial's objects in code: a canvas with a full-window chat overlay and a tap
 * prompt, then one object for the road triggers and one for the manager. Overlay, prompt and
 * triggers are left inactive, and the manager gets references to them, so showing each piece is
 * not the builder's work. A chat box's index ties together its place in the manager's list and its
 * text key.
 */
#include "game/gameplay_ui/TutorialView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/gameplay_ui/LoopSpritesScript.h"
#include "game/gameplay_ui/TutorialManager.h"
#include "game/gameplay_ui/TutorialTapScript.h"
#include "game/gameplay_ui/TutorialTrigger.h"
#include "game/localisation/Localise.h"

namespace tapway {
namespace {

using namespace engine;
using namespace engine::ui;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec4 kDim{0.03f, 0.04f, 0.09f, 0.45f};
constexpr Vec4 kPanel{0.13f, 0.16f, 0.27f, 0.97f};
constexpr Vec4 kGold{0.98f, 0.75f, 0.3f, 1};
constexpr Vec4 kSoft{0.78f, 0.82f, 0.92f, 1};
constexpr Vec4 kWhite{1, 1, 1, 1};
constexpr Vec4 kSpeaker{0.86f, 0.25f, 0.25f, 1};

// The text starts empty inside a box that carries the place and size; LocaliseIfKey then supplies
// the words, so callers pass a table key rather than finished text.
Text& Label(Object& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
            int fontSize, Vec4 tint, bool bold) {
    Text& label = AddLabel(AddBox(parent, name, kCentre, position, size), "Text", "", fontSize, tint);
    label.bold = bold;
    LocaliseIfKey(label, text);  // a table key follows the language
    return label;
}

Image& Shape(Object& parent, const std::string& name, SpriteShape shape, Vec2 position, Vec2 size,
             Vec4 tint) {
    Image& image = AddPanel(AddBox(parent, name, kCentre, position, size), shape, tint);
    // Shapes are decoration: one that caught taps would take them from whatever lies beneath it.
    image.raycastTarget = false;
    return image;
}

// One chat box: the speaker beside a panel with the words and a "tap to continue" hint.
Text& ChatBox(Object& overlay, int index, CanvasGroup*& group) {
    // Every box gets the same place and size, so they lie on top of each other and alpha decides
    // which one is seen.
    Object& box = AddBox(overlay, "Chat_" + std::to_string(index), kCentre, {0, 230}, {1000, 560});
    group = &box.AddComponent<CanvasGroup>();
    // The group sits on the box itself, so one alpha fades panel, speaker and words together.
    group->alpha = 0;
    Shape(box, "Panel", SpriteShape::RoundedRect, {0, 0}, {1000, 560}, kPanel);
    // The speaker: the first runner's red-shirted figure in a gold frame.
    Object& speaker = AddBox(box, "Speaker", kCentre, {-340, 40}, {240, 240});
    // A 240 circle under a 220 one leaves a gold rim 10 units wide; the order of these calls is
    // the drawing order, back to front.
    Shape(speaker, "Frame", SpriteShape::Circle, {0, 0}, {240, 240}, kGold);
    Shape(speaker, "Back", SpriteShape::Circle, {0, 0}, {220, 220}, {0.2f, 0.24f, 0.38f, 1});
    Shape(speaker, "Body", SpriteShape::RoundedRect, {0, -55}, {120, 110}, kSpeaker);
    Shape(speaker, "Head", SpriteShape::Circle, {0, 40}, {96, 96}, {0.96f, 0.8f, 0.66f, 1});
    // Box 4, for example, takes its words from the key "tutorial.chat.4", so the tables need one
    // text for each index below kTutorialChats.
    Text& words = Label(box, "Words", {130, 60}, {660, 360}, "tutorial.chat." + std::to_string(index), 44,
                        kWhite, false);
    words.horizontalAlign = text::HorizontalAlign::Left;
    Label(box, "Hint", {200, -220}, {520, 60}, "tutorial.tapToContinue", 36, kSoft, true);
    Shape(box, "HintArrow", SpriteShape::ArrowRight, {440, -220}, {44, 44}, kSoft);
    return words;
}

}  // namespace

TutorialManager& BuildTutorial(Object& startScreen, Object& pauseButton) {
    Engine& engine = Engine::Get();
    Canvas& canvas = CreateCanvas("TutorialCanvas", 20);
    Object& root = canvas.gameObject();

    // The chat overlay takes every tap, so nothing under it reacts while a box is up.
    Object& overlay = CreateUiObject("TutorialChat", root);
    RectOf(overlay).FillParent();
    // This image keeps its raycast setting, unlike those made by Shape, because it has to stop the
    // taps.
    overlay.AddComponent<Image>().color = kDim;
    overlay.SetActive(false);
    std::vector<Ref<CanvasGroup>> boxes;
    Text* firstMove = nullptr;
    Text* secondMove = nullptr;
    for (int i = 0; i < kTutorialChats; ++i) {
        CanvasGroup* group = nullptr;
        Text& words = ChatBox(overlay, i, group);
        boxes.emplace_back(group);
        // The road triggers work with the words of boxes 4 and 5, so kTutorialChats must be at
        // least 6 or these pointers stay null. Reordering the chats means changing both indices.
        if (i == 4) firstMove = &words;
        if (i == 5) secondMove = &words;
    }

    // The tap prompt: a finger tapping, flip-book style, over the road.
    Object& prompt = CreateUiObject("TutorialTap", root);
    RectOf(prompt).FillParent();
    prompt.SetActive(false);
    // This script's Awake marks the tutorial as played, so it belongs on the prompt, which is
    // already inactive here, and not on an object that is active from the start.
    prompt.AddComponent<TutorialTapScript>();
    // Beside the runner, not over it.
    Image& hand = Shape(prompt, "Hand", SpriteShape::Circle, {300, -250}, {180, 180}, kGold);
    auto& flip = hand.gameObject().AddComponent<LoopSpritesScript>();
    flip.allSprites = {SpriteOf(SpriteShape::Circle), SpriteOf(SpriteShape::Ring)};
    flip.switchSpeed = 0.3f;
    flip.imageToChangeSprite = hand;
    Shape(prompt, "Finger", SpriteShape::ArrowUp, {300, -400}, {120, 120}, kWhite);
    Label(prompt, "TapNow", {0, -80}, {700, 110}, "tutorial.tapNow", 80, kGold, true);

    Object& triggers = engine.CreateObject("TutorialTriggers");
    triggers.SetActive(false);
    auto& road = triggers.AddComponent<TutorialRoadTriggers>();
    road.firstMoveText = firstMove;
    road.secondMoveText = secondMove;

    // Made last, because the overlay, prompt, triggers and boxes it refers to must exist first.
    Object& managerObject = engine.CreateObject("TutorialManager");
    auto& manager = managerObject.AddComponent<TutorialManager>();
    // This is the chat overlay, not the whole canvas: the tap prompt is its sibling, so hiding the
    // overlay does not hide the prompt.
    manager.tutorialCanvas = overlay;
    manager.tutorialTriggers = triggers;
    manager.tutorialTapCanvas = prompt;
    manager.gameStartupScreen = startScreen;
    manager.allChatBoxes = boxes;
    manager.pauseButton = pauseButton;
    return manager;
}

}  // namespace tapway
