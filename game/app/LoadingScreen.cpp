/*
 * Builds a loader object with its loading canvas as a child and gives the loader two callbacks:
 * one writes the percentage text, the other fades the screen out and hides it. The root stays
 * inactive until all of this is wired, then wakes with the canvas still hidden.
 */
#include "game/app/LoadingScreen.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/app/LevelLoader.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/localisation/Localise.h"

namespace tapway {
using namespace engine;
using namespace engine::ui;

LevelLoader& CreateLevelLoader(bool startupLoader) {
    Object& root = CreateObject(startupLoader ? "StartupLevelLoader" : "LevelLoader");
    root.SetActive(false);  // wake once it is set up, so Awake sees startupLoader
    LevelLoader& loader = root.AddComponent<LevelLoader>();
    loader.startupLoader = startupLoader;

    // Canvases are drawn from the lowest sort order up, so 30000 puts this one above those with
    // smaller values.
    Canvas& canvas = CreateCanvas("SceneLoaderCanvas", 30000);
    canvas.transform().SetParent(&root.transform(), false);
    Object& screen = canvas.gameObject();
    CanvasGroup& group = screen.AddComponent<CanvasGroup>();
    Object& backdrop = CreateUiObject("Backdrop", screen);
    RectOf(backdrop).FillParent();
    backdrop.AddComponent<Image>().color = {0.07f, 0.09f, 0.16f, 1};
    // One centred column: the title (a picture with words, one per language), the percentage and the word
    // for loading; the block sits a little below the middle.
    Object& content = CreateUiObject("Content", screen);
    RectOf(content).FillParent();
    Arrangement column;
    column.padding = {0, 0, 20, 0};
    AddLayout(content, column);
    Object& title = widgets::Box(content, "Title", {900, 140});
    LocalisePicture(title.AddComponent<Image>(), "logo.title", 110);
    widgets::Gap(content, 60);
    Text& percentage = widgets::Label(content, "Percentage", {600, 100}, "0%", 64, colour::kGold);
    widgets::Gap(content, 20);
    widgets::Label(content, "Loading", {800, 80}, "loading.text", 44, {0.75f, 0.8f, 0.9f, 1});
    ApplyLayout(content);
    // Only the child is switched off here, so activating the root below does not bring the screen
    // up.
    screen.SetActive(false);

    loader.sceneLoaderCanvas = screen;
    // The callbacks hold Refs and test them when called, so a call after the text or group is
    // destroyed does nothing.
    Ref<Text> text = percentage;
    loader.showPercentage = [text](const std::string& value) {
        if (Text* t = text.get()) t->text = value;
    };
    Ref<CanvasGroup> fade = group;
    Ref<Object> screenRef = screen;
    loader.screenFadeOutAnim = [fade, screenRef] {
        CanvasGroup* g = fade.get();
        if (!g) return;
        tween::Alpha(*g, 0, 0.4f).SetRealTime().SetEase(Ease::OutQuad).OnComplete([fade, screenRef] {
            if (Object* s = screenRef.get()) s->SetActive(false);
            // Alpha returns to 1 once the screen is hidden, so the jump is not seen and the next
            // showing starts opaque instead of at the 0 the fade ended on.
            if (CanvasGroup* g2 = fade.get()) g2->alpha = 1;
        });
    };
    root.SetActive(true);
    return loader;
}

}  // namespace tapway
