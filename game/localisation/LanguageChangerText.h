#pragma once
// A localised label: one entry of words per language, indexed by the record's LanguageIndex, with an
// optional value inserted after a chosen number of words. Applied when enabled, when started (it then
// subscribes with the scene's language broadcaster) and at every language change. Arabic and Farsi
// texts are shaped right to left into drawing order; the label also takes the language's fonts and, for a
// right-to-left language, mirrors a left or right alignment.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tapway {

class LanguageChangerText : public engine::Behaviour<LanguageChangerText> {
  public:
    enum class LanguageType { English = 0, Arabic = 1, Farsi = 2, Hindi = 3 };

    struct AllLanguageStringsClass {
        LanguageType languageType = LanguageType::English;
        std::vector<std::string> CurrentWordStrings;
        engine::Vec2 TextOffset{0, 0};  // (0, 0): the scene's position
        int32_t FontSize = 0;           // 0: the scene's size
        int32_t InsertValueAfterString = 0;
    };

    std::vector<AllLanguageStringsClass> allLanguageStrings;
    engine::Ref<engine::ui::Text> phraseText;
    engine::Ref<engine::ui::RectTransform> phraseTextTransform;
    int32_t initialFontSize = 0;
    engine::Vec2 initialPosition{0, 0};
    std::string valueString;

    // The table key the entries were filled from (empty for hand-made entries).
    std::string key;
    engine::text::HorizontalAlign initialAlignment = engine::text::HorizontalAlign::Center;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void ApplyAllLanguageChanges();
    void ApplyValueString(const std::string& valueStringToApply);

    // Fills one entry per language from the tables' phrases for `tableKey` (a missing phrase gives the
    // English one, logged), then applies.
    void SetKey(const std::string& tableKey);

  private:
    bool recorded_ = false;
    bool offsetApplied_ = false;  // the position is a language's offset, initialPosition the own one
};

}  // namespace tapway
