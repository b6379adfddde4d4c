/*
 * Runs a tester's panel that outlives scene changes and can alter progress or jump to a level.
 * Awake claims the single instance and connects the buttons. Currency amounts collect in
 * currencyToAddValue until the changes are applied, which hands them to DataManager along with the
 * ticked unlocks and loads MainMenu. A level jump writes the chosen position into DataManager and
 * loads Gameplay, leaving the queued currency and the toggles as they are. Neither action does
 * anything while a load is running.
 */
#include "game/debug/DebugGameCanvas.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/app/ClickSound.h"
#include "game/app/LevelLoader.h"
#include "game/core/DataManager.h"

namespace tapway {
namespace {

constexpr const char* kCurrencyPrefix = "Currency to add : ";

// Without a LevelLoader nothing counts as loading, so requests go ahead through the fallback in
// Load.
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

// Parsing in 64 bits lets the range check refuse 2147483648 instead of cutting it down. The whole
// text must be consumed: "-5" is accepted, while "12a", " 5" and "+5" give nothing.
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
    // A second canvas destroys itself before it binds a button or takes over the instance, so the
    // first one and its queued values stay in charge.
    if (DebugGameCanvas* live = instance_.get(); live && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
    // A repeated Awake must not add the listeners again, or one click would queue an amount twice.
    if (bound_) return;
    bound_ = true;
    // The listeners hold this reference instead of a bare `this` and test it at each click, so
    // they do not call into a canvas that is gone.
    const engine::Ref<DebugGameCanvas> self(*this);
    // Serves the buttons whose action takes no argument and passes over a button that is not set.
    // The open and close buttons hand over a flag, so they are connected separately.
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
    // A duplicate destroyed in Awake also ends up here; without the comparison it would unregister
    // the live canvas.
    if (instance_.get() == this) instance_.reset();
}

// The panel and its corner button are switched in opposite directions, so closing the panel brings
// back the way to open it.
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
    // Presses add up: 500 and then -200 queue 300. The lower bound makes two presses of
    // -2000000000 stop at -2147483648.
    currencyToAddValue = int32_t(std::max<int64_t>(sum, std::numeric_limits<int32_t>::min()));
    if (currencyToAddText) currencyToAddText->text = kCurrencyPrefix + std::to_string(currencyToAddValue);
}

// Leaves the queued amount in place. ResetSettings must follow, or the next call hands over the
// same amount again.
void DebugGameCanvas::ApplyCurrency() {
    if (DataManager* data = DataManager::Instance()) data->UpdateCurrencyPoints(currencyToAddValue);
}

void DebugGameCanvas::OnApplyAllChanges() {
    // Leaving before anything changes keeps the queue and the toggles intact, so the tester can
    // press again once the load is over.
    if (Loading()) return;
    DataManager* data = DataManager::Instance();
    ApplyCurrency();
    if (data) {
        GlobalData& r = data->CurrentGlobalData;
        // Only ticked groups are written; an unticked toggle leaves its lock states alone and
        // locks nothing. Unlocking the levels also marks the tutorial as played.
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

// The fields take numbers counted from 1, while DataManager holds positions counted from 0. An
// empty, malformed or out-of-range entry ends the call with nothing changed.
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
    // This index counts within the world and leaves the world out: with 24 levels per chapter,
    // chapter 3, level 5 gives 2 * 24 + 4 = 52. GlobalLevelIndex would add 240 for world 2, giving
    // 292.
    data->CurrentGameplayLevelIndex = (*c - 1) * data->MaxLevels + (*l - 1);
    // From a paused game the loading screen would otherwise wait for ever.
    engine::Time::SetTimeScale(1);
    Load("Gameplay");
    TogglePanelAndButtonDebug(false);
}

}  // namespace tapway
