#pragma once
// The tester's panel, on screen across scenes: queue diamonds, unlock every level, artefact or character,
// and start any level directly. Built in debug builds and with --debug-panel; a player never sees it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace tapway {

class DebugGameCanvas : public engine::Behaviour<DebugGameCanvas> {
  public:
    static constexpr int32_t kMaxQueuedCurrency = 100000;

    static DebugGameCanvas* Instance() { return instance_.get(); }
    // Whether the scenes build the panel: set once at start-up (debug builds, --debug-panel).
    static bool Wanted() { return wanted_; }
    static void SetWanted(bool wanted) { wanted_ = wanted; }

    engine::Ref<engine::ui::Button> debugButton;
    engine::Ref<engine::Object> debugPanel;
    engine::Ref<engine::ui::Button> debugClosePanel;
    engine::Ref<engine::ui::InputField> addCurrencyField;
    engine::Ref<engine::ui::Button> addCurrencyButton;
    engine::Ref<engine::ui::Text> currencyToAddText;
    engine::Ref<engine::ui::InputField> worldInputField;
    engine::Ref<engine::ui::InputField> chapterInputField;
    engine::Ref<engine::ui::InputField> levelInputField;
    engine::Ref<engine::ui::Button> goToLevelButton;
    engine::Ref<engine::ui::Button> goApplyChangesButton;
    engine::Ref<engine::ui::Toggle> unlockAllLevelsToggle;
    engine::Ref<engine::ui::Toggle> unlockAllArtifactsToggle;
    engine::Ref<engine::ui::Toggle> unlockAllCharactersToggle;
    int32_t currencyToAddValue = 0;

    void Awake() override;
    void OnDestroy() override;

    void TogglePanelAndButtonDebug(bool toggle);
    void OnCurrencyAdd();
    void ApplyCurrency();
    void OnApplyAllChanges();
    void ResetSettings();
    void OnGoToLevel();

    // A whole number in the 32-bit range, or nothing (empty, text, a fraction, out of range).
    static std::optional<int32_t> ReadWholeNumber(const std::string& text);

  private:
    static inline engine::Ref<DebugGameCanvas> instance_;
    static inline bool wanted_ = false;
    bool bound_ = false;
};

// The panel on its own canvas, lasting across scenes; nothing when one is live already (DebugPanelView.cpp).
DebugGameCanvas* BuildDebugPanel();

}  // namespace tapway
