#include "game/scenes/StartupScene.h"

#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Widgets.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/GameStartupManager.h"
#include "game/app/LoadingScreen.h"
#include "game/audio/SoundManagerContent.h"
#include "game/core/DataManager.h"
#include "game/debug/DebugGameCanvas.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/Localise.h"
#include "game/services/OstrelStudiosManager.h"

namespace tapway {
namespace {
using namespace engine;
using namespace engine::ui;

// The logo's own timing: it fades in, allows the skip, and fades out into the hand-over.
class LogoAnimation : public Behaviour<LogoAnimation> {
  public:
    Ref<GameStartupManager> manager;
    Ref<CanvasGroup> group;

    void OnEnable() override { StartRoutine("Logo", Play()); }

  private:
    Routine Play() {
        if (group) {
            group->alpha = 0;
            tween::Alpha(*group, 1, 0.6f).SetRealTime().SetEase(Ease::OutQuad);
        }
        co_await WaitRealtime(0.9);
        if (manager) manager->AllowUserToProceedNext();
        co_await WaitRealtime(1.3);
        if (group) tween::Alpha(*group, 0, 0.5f).SetRealTime().SetEase(Ease::InQuad);
        co_await WaitRealtime(0.5);
        if (manager) manager->LoadSceneAfterLogoFade();
    }
};

// What the first screens would otherwise do on their way in: the sounds, the GPU's programs for every
// draw state and the rest of the sprites. It starts once the logo has been drawn and goes a little each
// frame, so the logo shows at once and its fade stays smooth.
class PrepareBehindLogo : public Behaviour<PrepareBehindLogo> {
  public:
    Ref<Object> logo;
    static constexpr int kSpritesPerFrame = 4;

    void Start() override { StartRoutine("Prepare", Prepare()); }

  private:
    Routine Prepare() {
        // The logo is shown at the end of the first frame and drawn in the one after.
        while (logo && !logo->activeInHierarchy()) co_await NextFrame();
        co_await NextFrame();
        BuildSoundManager();  // first heard after a tap, which the logo allows much later
        co_await NextFrame();
        if (auto* renderer = Engine::Get().GetService<Renderer>()) renderer->PrepareDrawStates();
        auto* ui = Engine::Get().GetService<UiService>();
        while (ui && !ui->PrepareSprites(kSpritesPerFrame)) co_await NextFrame();
    }
};

Object& BuildLogo() {
    Canvas& canvas = CreateCanvas("LogoCanvas", 100);
    Object& logo = canvas.gameObject();
    Object& backdrop = CreateUiObject("Backdrop", logo);
    RectOf(backdrop).FillParent();
    backdrop.AddComponent<Image>().color = {0.07f, 0.09f, 0.16f, 1};

    Object& badge = AddBox(logo, "Badge", {0.5f, 0.5f}, {0, 220}, {420, 420});
    AddPanel(badge, SpriteShape::RoundedRect, {0.98f, 0.62f, 0.2f, 1});
    // A road that turns: an arrow up and an arrow right.
    AddPanel(AddBox(badge, "Up", {0.5f, 0.5f}, {-70, -40}, {170, 170}), SpriteShape::ArrowUp,
             {0.1f, 0.1f, 0.18f, 1});
    AddPanel(AddBox(badge, "Right", {0.5f, 0.5f}, {80, 70}, {170, 170}), SpriteShape::ArrowRight,
             {1, 1, 1, 1});
    // The game's name is a picture with words, one per language.
    Object& name = AddBox(logo, "Name", {0.5f, 0.5f}, {0, -120}, {1000, 170});
    LocalisePicture(name.AddComponent<Image>(), "logo.title", 150);
    Localise(AddLabel(AddBox(logo, "Tagline", {0.5f, 0.5f}, {0, -250}, {1000, 90}), "Text", "", 56,
                      {0.75f, 0.8f, 0.9f, 1}),
             "logo.tagline");
    logo.AddComponent<CanvasGroup>();
    return logo;
}

void Build(const std::string& nextScene) {
    // The sounds take a good part of the way to the logo and are not heard before a tap.
    CreateLastingManagers(false);
    CreateObject("LanguageSubscriptionHolder").AddComponent<LanguageSubscriptionHolder>();
    CreateLevelLoader(true);

    Object& logo = BuildLogo();
    logo.SetActive(false);
    Object& managerObject = CreateObject("GameStartupManager");
    GameStartupManager& manager = managerObject.AddComponent<GameStartupManager>();
    manager.sceneStringToLoad = nextScene;
    manager.objToDeactivate = logo;
    LogoAnimation& animation = logo.AddComponent<LogoAnimation>();
    animation.manager = manager;
    animation.group = *logo.GetComponent<CanvasGroup>();
    CreateObject("PrepareBehindLogo").AddComponent<PrepareBehindLogo>().logo = logo;
}
}  // namespace

void CreateLastingManagers(bool sound) {
    // A second copy of any of them removes itself.
    CreateObject("DataManager").AddComponent<DataManager>();
    if (sound) BuildSoundManager();
    CreateObject("OstrelStudiosManager").AddComponent<OstrelStudiosManager>();
    CreateObject("AndroidBackButtonSubscriptionHolder").AddComponent<AndroidBackButtonSubscriptionHolder>();
    if (DebugGameCanvas::Wanted()) BuildDebugPanel();
}

void RegisterStartupScene(Engine& engine, const std::string& nextScene) {
    engine.scenes().Register(kStartupSceneName, [nextScene] { Build(nextScene); });
}

}  // namespace tapway
