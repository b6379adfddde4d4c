#pragma once
// The options page's reset confirmation and the legal-terms consent panel of a first run.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace tapway {

class ResetGameDataPopup : public engine::Behaviour<ResetGameDataPopup> {
  public:
    engine::Ref<engine::ui::Button> confirmButton;
    engine::Ref<engine::ui::Button> declineButton;

    void Awake() override;
    // Erases all progress and reloads the main menu, which starts the store again from a default record.
    void OnConfirmButton();
    void OnDeclineButton();
};

class LegalTermsPanelScript : public engine::Behaviour<LegalTermsPanelScript> {
  public:
    engine::Ref<engine::ui::Button> acceptLegalTermsButton;
    engine::Ref<engine::ui::Button> declineLegalTermsButton;
    engine::Ref<engine::ui::Button> _privacyPolicyButton;
    engine::Ref<engine::ui::Button> _termsOfServiceButton;

    void Awake() override;
    void OnLegalTermsCallback(bool isAccepted);
    void OpenPrivacyPolicyURL();
    void OpenTermsOfServiceURL();
};

}  // namespace tapway
