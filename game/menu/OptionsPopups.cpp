/*
 * Handles the reset confirmation and the legal terms panel. Confirming a reset deletes the stored
 * data and loads the main menu again, whose Start then begins from the default record. Accepting
 * the terms is noted in the record and closes the panel, while declining asks the platform to
 * quit. The two links go through the main menu's delayed action, so they need a MainMenuManager
 * instance.
 */
#include "game/menu/OptionsPopups.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/app/AndroidBackButtonSubscriptionHolder.h"
#include "game/app/ClickSound.h"
#include "game/app/LevelLoader.h"
#include "game/core/BuildSettings.h"
#include "game/core/DataManager.h"
#include "game/menu/MainMenuManager.h"

namespace tapway {
namespace {

// The address is copied into the lambda because a string_view does not own its text and the call
// comes only after the delay. ButtonActionWithDelay plays the click sound, so none is played here.
void OpenLater(std::string_view url) {
    MainMenuManager* menu = MainMenuManager::Instance();
    if (!menu) return;
    menu->ButtonActionWithDelay(
        [address = std::string(url)] {
            if (engine::Platform* platform = engine::Platform::Get()) platform->OpenURL(address);
        },
        MainMenuManager::kButtonDelay);
}

}  // namespace

void ResetGameDataPopup::Awake() {
    if (confirmButton) confirmButton->onClick.AddListener([this] { OnConfirmButton(); });
    if (declineButton)
        declineButton->onClick.AddListener([this] {
            // OnDeclineButton only hides the popup, as the back key runs it too; the key's
            // subscription is dropped here, for taps on the button.
            OnDeclineButton();
            if (auto* back = AndroidBackButtonSubscriptionHolder::Instance()) back->UnsubscribeOnBackButton();
            PlayClickSound();
        });
}

void ResetGameDataPopup::OnConfirmButton() {
    gameObject().SetActive(false);
    // The data goes before the reload, because MainMenuManager::Start checks DeletingData and then
    // sets up the store again.
    if (DataManager* data = DataManager::Instance()) data->DeleteAllData();
    if (LevelLoader* loader = LevelLoader::Instance()) loader->LoadScene(kMainMenuSceneName);
    PlayClickSound();
}

void ResetGameDataPopup::OnDeclineButton() { gameObject().SetActive(false); }

void LegalTermsPanelScript::Awake() {
    if (acceptLegalTermsButton)
        acceptLegalTermsButton->onClick.AddListener([this] { OnLegalTermsCallback(true); });
    if (declineLegalTermsButton)
        declineLegalTermsButton->onClick.AddListener([this] { OnLegalTermsCallback(false); });
    if (_privacyPolicyButton) _privacyPolicyButton->onClick.AddListener([this] { OpenPrivacyPolicyURL(); });
    if (_termsOfServiceButton)
        _termsOfServiceButton->onClick.AddListener([this] { OpenTermsOfServiceURL(); });
}

// Only acceptance hides the panel. A refusal leaves it up and LegalTermsAccepted unchanged, so
// while that is 0 the next menu start asks again.
void LegalTermsPanelScript::OnLegalTermsCallback(bool isAccepted) {
    if (isAccepted) {
        if (DataManager* data = DataManager::Instance()) data->CurrentGlobalData.LegalTermsAccepted = 1;
        gameObject().SetActive(false);
    } else if (engine::Platform* platform = engine::Platform::Get()) {
        platform->Quit();
    }
    PlayClickSound();
}

void LegalTermsPanelScript::OpenPrivacyPolicyURL() { OpenLater(settings::PrivacyPolicyURL()); }

void LegalTermsPanelScript::OpenTermsOfServiceURL() { OpenLater(settings::TermsOfServiceURL()); }

}  // namespace tapway
