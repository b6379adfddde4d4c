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

using widgets::Label;
using widgets::Shape;

// The chat overlay lets the road show through; its boxes are a touch more solid than other panels.
constexpr Vec4 kChatDim{0.03f, 0.04f, 0.09f, 0.45f};
constexpr Vec4 kChatPanel{0.13f, 0.16f, 0.27f, 0.97f};
// The tutorial's speaker is the first character.
constexpr int kSpeakerCharacter = 0;

// One chat box: the speaker beside a panel with the words and a "tap to continue" hint. It stands on
// the bottom edge, below the runner, over road already run: the runner it speaks for, and the arrow over
// its head, stay in sight while the camera drifts and the player reads.
Text& ChatBox(Object& overlay, int index, CanvasGroup*& group, CharacterPortraitTextures& portraits) {
    Object& box = AddBox(overlay, "Chat_" + std::to_string(index), {0.5f, 0}, {0, 40}, {1000, 460});
    group = &box.AddComponent<CanvasGroup>();
    group->alpha = 0;
    Shape(box, "Panel", SpriteShape::RoundedRect, {0, 0}, {1000, 460}, kChatPanel);
    // The speaker: the first character's portrait, drawn from its own model, in a gold frame.
    Object& speaker = widgets::Box(box, "Speaker", {-340, 30}, {240, 240});
    Shape(speaker, "Frame", SpriteShape::Circle, {0, 0}, {240, 240}, colour::kGold);
    Shape(speaker, "Back", SpriteShape::Circle, {0, 0}, {220, 220}, {0.2f, 0.24f, 0.38f, 1});
    Image& face = widgets::Box(speaker, "Portrait", {0, -6}, {210, 210}).AddComponent<Image>();
    face.sprite = portraits.Portrait(kSpeakerCharacter);
    face.preserveAspect = true;
    face.raycastTarget = false;
    Text& words = Label(box, "Words", {130, 50}, {660, 300}, "tutorial.chat." + std::to_string(index), 44,
                        colour::kWhite, false);
    words.horizontalAlign = text::HorizontalAlign::Left;
    Label(box, "Hint", {200, -185}, {520, 60}, "tutorial.tapToContinue", 36, colour::kSoft, true);
    Shape(box, "HintArrow", SpriteShape::ArrowRight, {440, -185}, {44, 44}, colour::kSoft);
    return words;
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
    for (int i = 0; i < kTutorialChats; ++i) {
        CanvasGroup* group = nullptr;
        Text& words = ChatBox(overlay, i, group, portraits);
        boxes.emplace_back(group);
        if (i == 4) firstMove = &words;
        if (i == 5) secondMove = &words;
    }

    // The tap prompt: a finger tapping, flip-book style, over the road.
    Object& prompt = CreateUiObject("TutorialTap", root);
    RectOf(prompt).FillParent();
    prompt.SetActive(false);
    prompt.AddComponent<TutorialTapScript>();
    // Beside the runner, not over it.
    Image& hand = Shape(prompt, "Hand", SpriteShape::Circle, {300, -250}, {180, 180}, colour::kGold);
    auto& flip = hand.gameObject().AddComponent<LoopSpritesScript>();
    flip.allSprites = {SpriteOf(SpriteShape::Circle), SpriteOf(SpriteShape::Ring)};
    flip.switchSpeed = 0.3f;
    flip.imageToChangeSprite = hand;
    Shape(prompt, "Finger", SpriteShape::ArrowUp, {300, -400}, {120, 120}, colour::kWhite);
    Label(prompt, "TapNow", {0, -80}, {700, 110}, "tutorial.tapNow", 80, colour::kGold, true);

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
