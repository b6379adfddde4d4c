#include "game/debug/DebugGameCanvas.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/ui/Widgets.h"
#include "game/app/ClickSound.h"
#include "game/app/LevelLoader.h"
#include "game/content/ui/ScreenWidgets.h"
#include "game/core/DataManager.h"
#include "game/localisation/Localise.h"

namespace tapway {
namespace {

constexpr const char* kCurrencyPrefix = "Currency to add : ";

bool Loading() { return LevelLoader::Instance() && LevelLoader::Instance()->isLoading(); }

void Load(const std::string& scene) {
    if (LevelLoader* loader = LevelLoader::Instance())
        loader->LoadScene(scene);
    else if (engine::Engine::Get().scenes().Has(scene))
        engine::Engine::Get().scenes().LoadScene(scene);
    else
        engine::log::Error("Debug panel: no scene '", scene, "' to load");
}

}  // namespace

std::optional<int32_t> DebugGameCanvas::ReadWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(value);
}

void DebugGameCanvas::Awake() {
    if (DebugGameCanvas* live = instance_.get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
    if (bound_) return;
    bound_ = true;
    const engine::Ref<DebugGameCanvas> self(*this);
    auto bind = [&](engine::Ref<engine::ui::Button>& button, void (DebugGameCanvas::*action)()) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (DebugGameCanvas* p = self.get()) (p->*action)();
                PlayClickSound();
            });
    };
    // The tester's corner button stays out of the keyboard focus: Space is the tap while a level runs.
    if (debugButton) debugButton->navigable = false;
    if (debugButton)
        debugButton->onClick.AddListener([self] {
            if (self) self->TogglePanelAndButtonDebug(true);
            PlayClickSound();
        });
    if (debugClosePanel)
        debugClosePanel->onClick.AddListener([self] {
            if (self) self->TogglePanelAndButtonDebug(false);
            PlayClickSound();
        });
    bind(addCurrencyButton, &DebugGameCanvas::OnCurrencyAdd);
    bind(goToLevelButton, &DebugGameCanvas::OnGoToLevel);
    bind(goApplyChangesButton, &DebugGameCanvas::OnApplyAllChanges);
}

void DebugGameCanvas::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void DebugGameCanvas::TogglePanelAndButtonDebug(bool toggle) {
    if (debugPanel) debugPanel->SetActive(toggle);
    if (debugButton) debugButton->gameObject().SetActive(!toggle);
}

void DebugGameCanvas::OnCurrencyAdd() {
    if (!addCurrencyField || addCurrencyField->text().empty()) return;
    const std::optional<int32_t> amount = ReadWholeNumber(addCurrencyField->text());
    if (!amount) {
        engine::log::Warning("Debug panel: '", addCurrencyField->text(), "' is not a whole number");
        return;
    }
    // In 64 bits: two large negative amounts must not wrap round.
    const int64_t sum = std::min<int64_t>(int64_t(*amount) + currencyToAddValue, kMaxQueuedCurrency);
    currencyToAddValue = int32_t(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()));
    if (currencyToAddText) currencyToAddText->text = kCurrencyPrefix + std::to_string(currencyToAddValue);
}

void DebugGameCanvas::ApplyCurrency() {
    if (DataManager* data = DataManager::Instance()) data->UpdateCurrencyPoints(currencyToAddValue);
}

void DebugGameCanvas::OnApplyAllChanges() {
    if (Loading()) return;
    DataManager* data = DataManager::Instance();
    ApplyCurrency();
    if (data) {
        GlobalData& r = data->CurrentGlobalData;
        if (unlockAllLevelsToggle && unlockAllLevelsToggle->isOn()) {
            std::fill(r.LevelsLockState.begin(), r.LevelsLockState.end(), 1);
            r.PlayedTutorial = 1;
        }
        if (unlockAllArtifactsToggle && unlockAllArtifactsToggle->isOn())
            std::fill(r.ArtefactsLockState.begin(), r.ArtefactsLockState.end(), 1);
        if (unlockAllCharactersToggle && unlockAllCharactersToggle->isOn())
            std::fill(r.CharatersLockState.begin(), r.CharatersLockState.end(), 1);
    }
    engine::Time::SetTimeScale(1);
    Load("MainMenu");
    TogglePanelAndButtonDebug(false);
    ResetSettings();
}

void DebugGameCanvas::ResetSettings() {
    currencyToAddValue = 0;
    if (currencyToAddText) currencyToAddText->text = std::string(kCurrencyPrefix) + "0";
    for (auto* toggle : {&unlockAllLevelsToggle, &unlockAllArtifactsToggle, &unlockAllCharactersToggle})
        if (*toggle) (*toggle)->SetIsOn(false);
}

void DebugGameCanvas::OnGoToLevel() {
    if (!worldInputField || !chapterInputField || !levelInputField) return;
    if (worldInputField->text().empty() || chapterInputField->text().empty() ||
        levelInputField->text().empty())
        return;
    const auto w = ReadWholeNumber(worldInputField->text());
    const auto c = ReadWholeNumber(chapterInputField->text());
    const auto l = ReadWholeNumber(levelInputField->text());
    DataManager* data = DataManager::Instance();
    if (!w || !c || !l || !data) return;
    if (*w < 1 || *w > data->MaxWorlds || *c < 1 || *c > data->MaxChapters || *l < 1 || *l > data->MaxLevels)
        return;
    // One load at a time: a second request would change the level under the load already running.
    if (Loading()) return;
    data->CurrentGameplayWorld = *w - 1;
    data->CurrentGameplayChapter = *c - 1;
    data->CurrentGameplayLevelLocalIndex = *l - 1;
    data->CurrentGameplayLevelIndex = (*c - 1) * data->MaxLevels + (*l - 1);
    // From a paused game the loading screen would otherwise wait for ever.
    engine::Time::SetTimeScale(1);
    Load("Gameplay");
    TogglePanelAndButtonDebug(false);
}

// ---- the panel's layout ----

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Vec4 kPanel{0.08f, 0.09f, 0.14f, 0.96f};
constexpr Vec4 kField{0.2f, 0.23f, 0.34f, 1};
constexpr Vec4 kButton{0.26f, 0.3f, 0.45f, 1};
constexpr Vec4 kGo{0.35f, 0.7f, 0.45f, 1};

using widgets::Box;
using widgets::Caption;

// The panel's buttons carry a bold caption across the whole button.
constexpr int kButtonFont = 40;

InputField& Field(Object& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& hint) {
    Object& o = Box(parent, name, at, size);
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

Toggle& MakeToggle(Object& parent, const std::string& name, Vec2 at, const std::string& label) {
    Object& row = Box(parent, name, at, {760, 120});
    Object& box = Box(row, "Box", {-320, 0}, {120, 120});
    AddPanel(box, SpriteShape::RoundedRect, kField);
    Toggle& toggle = box.AddComponent<Toggle>();
    Image& check = AddPanel(Box(box, "Check", {0, 0}, {80, 80}), SpriteShape::Check, colour::kGold);
    check.raycastTarget = false;
    toggle.graphic = check;
    toggle.SetIsOnWithoutNotify(false);
    Text& text = Caption(row, "Label", {70, 0}, {600, 120}, label, 44);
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
    panel.debugButton = widgets::TextButton(root, "DebugButton", {-460, -860}, {140, 120},
                                            {0.7f, 0.2f, 0.5f, 0.85f}, "debug.button", kButtonFont);

    Object& page = CreateUiObject("DebugPanel", root);
    RectOf(page).FillParent();
    page.AddComponent<Image>().color = kPanel;
    panel.debugPanel = page;
    Caption(page, "Title", {0, 840}, {700, 110}, "debug.title", 72, colour::kGold);
    panel.debugClosePanel =
        widgets::TextButton(page, "Close", {430, 840}, {160, 130}, kButton, "debug.close", kButtonFont);

    panel.addCurrencyField = Field(page, "CurrencyField", {-150, 620}, {540, 130}, "debug.diamonds");
    panel.addCurrencyButton =
        widgets::TextButton(page, "AddCurrency", {320, 620}, {300, 130}, kButton, "debug.queue", kButtonFont);
    panel.currencyToAddText = Caption(page, "CurrencyToAdd", {0, 480}, {900, 80}, "Currency to add : 0", 44);

    panel.unlockAllLevelsToggle = MakeToggle(page, "AllLevels", {0, 320}, "debug.allLevels");
    panel.unlockAllArtifactsToggle = MakeToggle(page, "AllArtefacts", {0, 180}, "debug.allArtefacts");
    panel.unlockAllCharactersToggle = MakeToggle(page, "AllCharacters", {0, 40}, "debug.allCharacters");
    panel.goApplyChangesButton =
        widgets::TextButton(page, "Apply", {0, -110}, {600, 140}, kGo, "debug.apply", kButtonFont);

    Caption(page, "GoTitle", {0, -300}, {900, 80}, "debug.goTitle", 44);
    panel.worldInputField = Field(page, "World", {-300, -430}, {260, 130}, "1-3");
    panel.chapterInputField = Field(page, "Chapter", {0, -430}, {260, 130}, "1-10");
    panel.levelInputField = Field(page, "Level", {300, -430}, {260, 130}, "1-24");
    panel.goToLevelButton =
        widgets::TextButton(page, "GoToLevel", {0, -590}, {600, 140}, kGo, "debug.play", kButtonFont);
    page.SetActive(false);

    root.SetActive(true);
    return &panel;
}

}  // namespace tapway
