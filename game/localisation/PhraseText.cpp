/*
 * Keeps the phrase and its value apart and rebuilds the label from both, so either can change
 * without losing the other.
 */
#include "game/localisation/PhraseText.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace tapway {

std::string PhraseText::Compose(const std::string& phrase, const std::string& value) {
    const auto at = phrase.find("{0}");
    if (at == std::string::npos) return phrase;
    // Skips the three characters of the mark: "WORLD {0}" with "4" gives "WORLD 4".
    return phrase.substr(0, at) + value + phrase.substr(at + 3);
}

void PhraseText::ApplyValueString(const std::string& value) {
    valueString = value;
    ApplyAllLanguageChanges();
}

void PhraseText::ApplyAllLanguageChanges() {
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->text = Compose();
}

}  // namespace tapway
