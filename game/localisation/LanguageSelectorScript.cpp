/*
 * Steps the saved language index on a tap and keeps the selector labels in line with it. A tap
 * writes the new index first, then goes through the broadcaster, because the selectors and the
 * localised texts read the index back from DataManager when told to refresh. Without a broadcaster
 * the selector relabels only itself.
 */
#include "game/localisation/LanguageSelectorScript.h"

#include "engine/core/Object.h"
#include "game/audio/SoundManager.h"
#include "game/core/DataManager.h"
#include "game/localisation/LanguageSubscriptionHolder.h"
#include "game/localisation/LocalTables.h"

namespace tapway {

std::string LanguageSelectorScript::LabelFor(int languageIndex) {
    // The cycle's three languages have a label; the tables carry it.
    if (languageIndex < 0 || languageIndex > localisation::kFarsi) return {};
    return localisation::Table(languageIndex).meta.label;
}

int LanguageSelectorScript::NextLanguage(int languageIndex) {
    switch (languageIndex) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 0;
        default:
            return languageIndex;
    }
}

void LanguageSelectorScript::Awake() {
    if (!languageButton) languageButton = GetComponent<engine::ui::Button>();
    if (!languageText) languageText = gameObject().GetComponentInChildren<engine::ui::Text>(true);
    // A second Awake must not add the listener again: one tap would then move on two languages.
    // The listener holds a Ref, so it does nothing once the selector is gone.
    if (!bound_ && languageButton) {
        bound_ = true;
        engine::Ref<LanguageSelectorScript> self(this);
        languageButton->onClick.AddListener([self] {
            if (LanguageSelectorScript* s = self.get()) s->OnLanguageButton();
        });
    }
}

void LanguageSelectorScript::Start() {
    if (LanguageSubscriptionHolder* holder = LanguageSubscriptionHolder::Instance()) {
        // Registers before broadcasting, so this selector is relabelled in the same pass, which
        // also re-applies the subscribed texts and pictures.
        holder->SubcribeToSyncSelectors(*this);
        holder->InvokeSelectorsToSync();
    } else {
        SyncWithOtherLanguageSelectors();
    }
}

void LanguageSelectorScript::OnLanguageButton() {
    if (DataManager* data = DataManager::Instance()) {
        int32_t& index = data->CurrentGlobalData.LanguageIndex;
        index = NextLanguage(index);
    }
    if (LanguageSubscriptionHolder* holder = LanguageSubscriptionHolder::Instance())
        holder->InvokeSelectorsToSync();
    else
        SyncWithOtherLanguageSelectors();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundManager::SoundType::ClickSound);
}

void LanguageSelectorScript::SyncWithOtherLanguageSelectors() {
    const int index = localisation::CurrentLanguageIndex();
    const std::string label = LabelFor(index);
    // A language without a label leaves the old text standing.
    if (label.empty() || !languageText) return;
    languageText->text = label;
}

}  // namespace tapway
