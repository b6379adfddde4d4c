#pragma once
// A button that shows the current language as a two-letter label and, tapped, moves to the next one:
// English -> Arabic -> Farsi -> English. Hindi (reachable only from a saved record) stays as it is.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tapway {

class LanguageSelectorScript : public engine::Behaviour<LanguageSelectorScript> {
  public:
    engine::Ref<engine::ui::Button> languageButton;
    engine::Ref<engine::ui::Text> languageText;

    void Awake() override;
    void Start() override;

    void OnLanguageButton();
    void SyncWithOtherLanguageSelectors();

    // The label of a language index: "En", "Ar", "Fa"; empty for any other.
    static std::string LabelFor(int languageIndex);
    // The language after `languageIndex` in the cycle; any index outside it stays.
    static int NextLanguage(int languageIndex);

  private:
    bool bound_ = false;
};

}  // namespace tapway
